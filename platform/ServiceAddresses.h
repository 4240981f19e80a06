#pragma once

#include <QUrl>

// The addresses of the sign-in's services: the build configuration's, unless a test build has
// moved them to local peers (ui/seams/TestSeams.h) before the first sign-in. The services read
// them once, when they are first used.
namespace ServiceAddresses {

// The document database's address (one CouchDB database).
QUrl documentDatabase();
// The configured identity-provider endpoint `configured`, on the moved provider's scheme, host
// and port when there is one; its path and query stay.
QUrl identityProviderEndpoint(const char *configured);

void moveDocumentDatabase(const QUrl &address);
void moveIdentityProvider(const QUrl &baseAddress);

} // namespace ServiceAddresses
