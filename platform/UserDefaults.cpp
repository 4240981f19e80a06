/*
 * Keeps the store's values in memory and mirrors them to one file written with QDataStream: a
 * header of two numbers, then the whole map. The constructor loads the file once. A missing file
 * starts an empty store, and an unreadable one is renamed aside so the next save does not
 * overwrite it. Every write goes through update, which changes the map and saves it under the same
 * mutex that readers take. Values are normalised before they are stored, so each typed reader only
 * has to match one type.
 */
#include "UserDefaults.h"

#include "Console.h"
#include "Documents.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Written first. A file that does not start with this number and version is treated as unreadable,
// not as empty.
constexpr quint32 fileMagic = 0x42524446; // "BRDF"
constexpr quint32 fileVersion = 1;
// Pinned, so the encoding of the file does not follow the default stream version of whichever Qt
// the program runs on.
constexpr auto streamVersion = QDataStream::Qt_6_4;

// Missing and Unreadable are kept apart because only Unreadable makes load clear the store and
// move the file aside.
enum class ReadResult { Missing, Read, Unreadable };

// Fills `values` only when the whole file checks out. On Missing or Unreadable it is left as it
// was.
ReadResult readStore(const QString &path, QVariantMap &values)
{
    QFile file(path);
    if (!file.exists())
        return ReadResult::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    QDataStream in(&file);
    in.setVersion(streamVersion);
    quint32 magic = 0;
    quint32 version = 0;
    in >> magic >> version;
    // A file too short for the header leaves the stream in a failed state, which is caught here
    // along with a foreign header.
    if (in.status() != QDataStream::Ok || magic != fileMagic || version != fileVersion)
        return ReadResult::Unreadable;
    QVariantMap read;
    in >> read;
    // Trailing bytes after the map count as damage too, so a file is accepted only when the map
    // ends exactly at its end.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return ReadResult::Unreadable;
    // Only top-level values are checked here, because isStorable walks into nested maps and lists
    // itself.
    for (const QVariant &value : std::as_const(read)) {
        if (!UserDefaults::isStorable(value))
            return ReadResult::Unreadable;
    }
    values = std::move(read);
    return ReadResult::Read;
}

// Renames the file to the path plus ".unreadable-" and the UTC time to the millisecond. While that
// name is taken it adds -1, -2 and so on. Returns the new name, or an empty string when the rename
// fails.
QString keepAside(const QString &path)
{
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString aside = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside =
            path + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, aside) ? aside : QString();
}

// Maps each value onto the one type its reader expects. The signed integer types, unsigned int and
// unsigned short become qint64, float becomes double, and maps and lists are rebuilt with their
// elements normalised. Anything else passes through unchanged and is judged by isStorable.
// Example: QVariant(int 5) becomes a LongLong 5, which integer() reads back.
QVariant normalised(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QVariant(value.toLongLong());
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (QVariant &element : map)
            element = normalised(element);
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant &element : list)
            element = normalised(element);
        return list;
    }
    default:
        return value;
    }
}

} // namespace

// Loading runs inside the constructor, before any other thread can reach the object, which is why
// it takes no lock.
UserDefaults::UserDefaults(QString filePath) : m_filePath(std::move(filePath))
{
    load();
}

UserDefaults &UserDefaults::standard()
{
    // A function-local static: it is made on the first call and then shared by every caller for
    // the rest of the process.
    static UserDefaults store(Documents::dataLocation() + QStringLiteral("/UserDefaults.dat"));
    return store;
}

void UserDefaults::load()
{
    // A missing file and a good file both stop here. Only an unreadable file goes on to be cleared
    // and moved aside.
    if (readStore(m_filePath, m_values) != ReadResult::Unreadable)
        return;
    m_values.clear();
    const QString aside = keepAside(m_filePath);
    if (aside.isEmpty()) {
        Console::print(QStringLiteral("UserDefaults: the store file %1 is unreadable and could not "
                                      "be moved aside; starting with an empty store")
                           .arg(m_filePath));
    } else {
        Console::print(QStringLiteral("UserDefaults: the store file was unreadable; kept it as %1 "
                                      "and started with an empty store")
                           .arg(aside));
    }
}

// Runs with m_mutex held, from update. QSaveFile leaves the old file in place unless the stream
// wrote without error and commit succeeded. A failure is only printed, and the in-memory values
// keep the change.
void UserDefaults::save()
{
    // Creates the directory first, because the store may be saved before its directory was ever
    // made.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (file.open(QIODevice::WriteOnly)) {
        QDataStream out(&file);
        out.setVersion(streamVersion);
        out << fileMagic << fileVersion << m_values;
        if (out.status() == QDataStream::Ok && file.commit())
            return;
    }
    Console::print(
        QStringLiteral("UserDefaults: could not save %1: %2").arg(m_filePath, file.errorString()));
}

QVariant UserDefaults::value(const QString &key) const
{
    QMutexLocker locker(&m_mutex);
    return m_values.value(key);
}

bool UserDefaults::contains(const QString &key) const
{
    QMutexLocker locker(&m_mutex);
    return m_values.contains(key);
}

// Matches the exact type with no conversion, so a string "5" or a double 5.0 gives nullopt. The
// same holds for the other four readers below.
std::optional<qint64> UserDefaults::toInteger(const QVariant &value)
{
    if (value.typeId() != QMetaType::LongLong)
        return std::nullopt;
    return value.toLongLong();
}

std::optional<double> UserDefaults::toReal(const QVariant &value)
{
    if (value.typeId() != QMetaType::Double)
        return std::nullopt;
    return value.toDouble();
}

std::optional<QString> UserDefaults::toString(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QByteArray> UserDefaults::toData(const QVariant &value)
{
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

std::optional<bool> UserDefaults::toBoolean(const QVariant &value)
{
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

// Normalises first, so an int or a float counts as storable. Accepted are qint64, double, null,
// string, byte array and bool, plus maps and lists of these to any depth.
bool UserDefaults::isStorable(const QVariant &value)
{
    switch (normalised(value).typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Nullptr:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Bool:
        return true;
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        return std::all_of(map.cbegin(), map.cend(), isStorable);
    }
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        return std::all_of(list.cbegin(), list.cend(), isStorable);
    }
    default:
        return false;
    }
}

std::optional<qint64> UserDefaults::integer(const QString &key) const
{
    return toInteger(value(key));
}

std::optional<double> UserDefaults::real(const QString &key) const
{
    return toReal(value(key));
}

std::optional<QString> UserDefaults::string(const QString &key) const
{
    return toString(value(key));
}

std::optional<QByteArray> UserDefaults::data(const QString &key) const
{
    return toData(value(key));
}

std::optional<bool> UserDefaults::boolean(const QString &key) const
{
    return toBoolean(value(key));
}

std::optional<QVariantMap> UserDefaults::dictionary(const QString &key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return stored.toMap();
}

std::optional<QVariantList> UserDefaults::array(const QString &key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return stored.toList();
}

void UserDefaults::setInteger(const QString &key, qint64 value)
{
    setValue(key, QVariant(value));
}

void UserDefaults::setReal(const QString &key, double value)
{
    setValue(key, QVariant(value));
}

void UserDefaults::setString(const QString &key, const QString &value)
{
    setValue(key, QVariant(value));
}

void UserDefaults::setData(const QString &key, const QByteArray &value)
{
    setValue(key, QVariant(value));
}

void UserDefaults::setBoolean(const QString &key, bool value)
{
    setValue(key, QVariant(value));
}

// The whole value, nested elements included, is checked before the lock is taken. A rejected value
// therefore never reaches the map or the file.
bool UserDefaults::setValue(const QString &key, const QVariant &value)
{
    if (!isStorable(value))
        return false;
    update([&](QVariantMap &values) { values.insert(key, normalised(value)); });
    return true;
}

void UserDefaults::remove(const QString &key)
{
    update([&](QVariantMap &values) { values.remove(key); });
}

// The lock covers both the change and the save, so readers and other writers wait until the file
// has been written.
void UserDefaults::update(const Change &change)
{
    QMutexLocker locker(&m_mutex);
    change(m_values);
    // Saves the whole map on every call, even when the change left it as it was.
    save();
}
