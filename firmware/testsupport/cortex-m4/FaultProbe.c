/* Faults at once: the runner must see exit code 99, not a pass. */
int main(void)
{
    __builtin_trap();
}
