/*
 * Gives the document database and identity provider addresses, from the build configuration unless
 * a move has replaced them. Each move is held in a function-local static; an empty address means
 * none was made.
 */
#include "ServiceAddresses.h"

#include "BrisvaleConfig.h"

namespace {

QUrl &movedDatabase()
{
    static QUrl address;
    return address;
}

QUrl &movedProvider()
{
    static QUrl address;
    return address;
}

} // namespace

QUrl ServiceAddresses::documentDatabase()
{
    // A moved address replaces the configured one entirely.
    return movedDatabase().isEmpty() ? QUrl(QString::fromUtf8(BrisvaleConfig::documentDatabase))
                                     : movedDatabase();
}

QUrl ServiceAddresses::identityProviderEndpoint(const char *configured)
{
    QUrl endpoint(QString::fromUtf8(configured));
    const QUrl &provider = movedProvider();
    if (!provider.isEmpty()) {
        endpoint.setScheme(provider.scheme());
        endpoint.setHost(provider.host());
        endpoint.setPort(provider.port());
    }
    return endpoint;
}

void ServiceAddresses::moveDocumentDatabase(const QUrl &address)
{
    // An empty address moves the database back to the configured one.
    movedDatabase() = address;
}

void ServiceAddresses::moveIdentityProvider(const QUrl &baseAddress)
{
    movedProvider() = baseAddress;
}
