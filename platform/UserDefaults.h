#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// A typed key-value store that survives restarts. Values are integers, real numbers, texts, data,
// Booleans, JSON's null (kept so that a JSON answer stores as received; no typed reader returns
// it) and dictionaries and lists of these. Reading a key that holds another type than the one asked
// for answers "absent". Every write replaces the file atomically, so a crash never leaves half a
// store behind; all members may be called from any thread.
class UserDefaults {
public:
    explicit UserDefaults(QString filePath);
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    // The app's store, in the app's data location; made on first use.
    static UserDefaults &standard();

    std::optional<qint64> integer(const QString &key) const;
    std::optional<double> real(const QString &key) const;
    std::optional<QString> string(const QString &key) const;
    std::optional<QByteArray> data(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;
    std::optional<QVariantMap> dictionary(const QString &key) const;
    std::optional<QVariantList> array(const QString &key) const;
    bool contains(const QString &key) const;

    void setInteger(const QString &key, qint64 value);
    void setReal(const QString &key, double value);
    void setString(const QString &key, const QString &value);
    void setData(const QString &key, const QByteArray &value);
    void setBoolean(const QString &key, bool value);
    // Returns false, storing nothing, when the value holds a type the store does not keep.
    bool setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);

    // Runs `change` on the stored values under the store's lock and saves the result once, so a
    // read-modify-write is never interleaved with another writer.
    using Change = std::function<void(QVariantMap &values)>;
    void update(const Change &change);

    QString filePath() const { return m_filePath; }

    // Typed readers over a raw value, for code inside `update`.
    static std::optional<qint64> toInteger(const QVariant &value);
    static std::optional<double> toReal(const QVariant &value);
    static std::optional<QString> toString(const QVariant &value);
    static std::optional<QByteArray> toData(const QVariant &value);
    static std::optional<bool> toBoolean(const QVariant &value);
    static bool isStorable(const QVariant &value);

private:
    QVariant value(const QString &key) const;
    void load();
    void save();

    QString m_filePath;
    mutable QMutex m_mutex;
    QVariantMap m_values;
};
