#include "FirestoreTaskHandler.h"

#include "Bundle.h"
#include "Console.h"
#include "DocumentDatabase.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"

#include <qcoro/qcorotask.h>

namespace {

const QString missing = QStringLiteral(" ");

bool isMissingDocument(const Error &error)
{
    return error.domain == QLatin1String(DocumentDatabase::errorDomain) &&
           error.code == DocumentDatabase::documentNotFound;
}

void printOutcome(const std::optional<Error> &error)
{
    if (error)
        Console::print(QStringLiteral("Error writing document: ") + error->localizedDescription);
    else
        Console::print(QStringLiteral("Document successfully written!"));
}

// The update, else the set, of one document. The set replaces the whole document, so it runs
// only where there is none: after any other failure (a server error, a write that kept meeting
// others) the stored document keeps every field, and the failure is printed as the set's would
// be. It holds copies of what it writes, so the caller may be gone before the database answers.
QCoro::Task<> updateElseSet(DocumentDatabase &database, QStringList path, QVariantMap data)
{
    const QCoro::Task<std::optional<Error>> updating = database.updateDocument(path, data);
    const std::optional<Error> updateError = co_await updating;
    if (!updateError || !isMissingDocument(*updateError)) {
        printOutcome(updateError);
        co_return;
    }
    const QCoro::Task<std::optional<Error>> setting = database.setDocument(path, data);
    printOutcome(co_await setting);
}

} // namespace

DocumentDatabase &FirestoreTaskHandler::db()
{
    return DocumentDatabase::defaultDatabase();
}

FirestoreTaskHandler &FirestoreTaskHandler::shared()
{
    static FirestoreTaskHandler handler(db(), Bundle::main(), UserDefaults::standard());
    return handler;
}

FirestoreTaskHandler::FirestoreTaskHandler(DocumentDatabase &database, const Bundle &bundle,
                                           UserDefaults &defaults)
    : m_database(database), m_bundle(bundle), m_defaults(defaults)
{}

QStringList FirestoreTaskHandler::collectionReference(CollectionKind kind) const
{
    QStringList path{QStringLiteral("apps"), m_bundle.identifier().value_or(missing),
                     QStringLiteral("users")};
    if (kind == CollectionKind::favQuotes)
        path << m_defaults.string(UserDefaultsKeys::userEmail).value_or(missing)
             << QStringLiteral("fav_quotes");
    return path;
}

void FirestoreTaskHandler::updateDocument(CollectionKind kind, const QString &documentId,
                                          const QVariantMap &data)
{
    // Not awaited: the write goes on by itself and only prints.
    updateElseSet(m_database, collectionReference(kind) << documentId, data);
}
