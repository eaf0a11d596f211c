#include "Larder/Client/Artifact.h"

#include "Larder/Client/BaseClient.h"

#include <Poco/Bugcheck.h>

namespace Larder
{
namespace Client
{

void Artifact::getMetadatas(Metadatas& metadatas) const
{
    poco_check_ptr(client);
    client->getMetadatas(metadatas, *this);
}

} // namespace Client
} // namespace Larder
