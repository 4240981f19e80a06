#pragma once

#include "Timestamp.h"

#include <QStringList>
#include <QVariantMap>

class Bundle;
class DocumentDatabase;
class UserDefaults;

// The collections of the cloud document database that the app knows.
enum class CollectionKind {
    users,     // "apps" / bundle identifier / "users": one document per signed-in user
    favQuotes, // "apps" / bundle identifier / "users" / current user's e-mail / "fav_quotes"
};

// A favourite of the user, kept in the favQuotes collection; nothing in the app writes one yet.
struct FavData {
    Timestamp addedOn;
    QString id;
    QString details;
};

// The app's only gateway to the cloud document database: it turns a collection kind into its
// path and writes a document by updating it, or creating it when there is none. Writes report
// only on the console.
class FirestoreTaskHandler {
public:
    // The database of the build's configuration.
    static DocumentDatabase &db();
    // The handler of the app's own bundle and store, on db().
    static FirestoreTaskHandler &shared();

    FirestoreTaskHandler(DocumentDatabase &database, const Bundle &bundle, UserDefaults &defaults);

    // The collection's path words; a missing bundle identifier or e-mail address is one space.
    QStringList collectionReference(CollectionKind kind) const;

    // Changes the given fields of the document `documentId` of the collection and keeps its
    // others; when there is no such document, sets it to `data` instead. Any other failure of
    // the update leaves the document as it was and is printed like a failed set. Returns at
    // once; the outcome is printed.
    void updateDocument(CollectionKind kind, const QString &documentId, const QVariantMap &data);

    DocumentDatabase &database() const { return m_database; }

private:
    DocumentDatabase &m_database;
    const Bundle &m_bundle;
    UserDefaults &m_defaults;
};
