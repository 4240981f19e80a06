#pragma once

#include "Error.h"

#include <QJsonObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class HttpClient;
class UserDefaults;

// The application backend's remote configuration: a JSON object fetched from one address, kept in
// the user defaults with its ETag so an unchanged document is revalidated rather than sent again.
// Lives on the GUI thread; completions run there.
class RemoteConfig {
public:
    enum class FetchStatus { Fetched, UsedEarlierData, Error };

    struct Settings {
        // Within this time of the last fetch the stored document is used without asking.
        std::chrono::seconds minimumFetchInterval{12 * 60 * 60};
    };

    using Completion = std::function<void(FetchStatus status, const std::optional<Error> &error)>;

    static constexpr const char *errorDomain = "RemoteConfig";

    explicit RemoteConfig(UserDefaults &defaults);
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig &) = delete;
    RemoteConfig &operator=(const RemoteConfig &) = delete;

    static RemoteConfig &shared();

    void setDocumentAddress(const QUrl &address);
    QUrl documentAddress() const { return m_address; }
    void setSettings(Settings settings) { m_settings = settings; }

    // Fetches the document (or revalidates the stored one) and makes it the active values.
    void fetchAndActivate(Completion completion);

    QJsonObject activeValues() const { return m_active; }

private:
    void activateStored();

    UserDefaults &m_defaults;
    QUrl m_address;
    Settings m_settings;
    QJsonObject m_active;
    std::unique_ptr<HttpClient> m_http;
};
