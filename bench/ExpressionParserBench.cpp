// What one metadata expression costs its caller, which makes a parser per
// expression: building the grammar, parsing a ten-token text, and both with
// one evaluation. No goal; the figures show where the time goes.
#include "Util/MathExpressionParser.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace
{

// Ten tokens: - {rows} * ( {columns} + 1 ) / 2
const std::string tenTokens = "-{rows} * ({columns} + 1) / 2";

void ConstructParser(benchmark::State& state)
{
    for (auto _ : state)
    {
        Util::MathExpressionParser parser;
        benchmark::DoNotOptimize(&parser);
    }
}
BENCHMARK(ConstructParser);

void ParseTenTokens(benchmark::State& state)
{
    const Util::MathExpressionParser parser;
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.parse(tenTokens));
}
BENCHMARK(ParseTenTokens);

void ConstructParseAndEvaluate(benchmark::State& state)
{
    const std::map<std::string, double> params{{"rows", 3}, {"columns", 4}};
    for (auto _ : state)
        benchmark::DoNotOptimize(Util::MathExpressionParser().parse(tenTokens)->evaluate(params));
}
BENCHMARK(ConstructParseAndEvaluate);

} // namespace

BENCHMARK_MAIN();
