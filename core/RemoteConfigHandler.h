#pragma once

class RemoteConfig;

// Refreshes the backend's remote configuration once per launch and reports how it went.
class RemoteConfigHandler {
public:
    static RemoteConfigHandler &shared();

    // Starts the fetch and returns at once; the outcome is only printed.
    void fetchRemoteConfig();

    RemoteConfig &remoteConfig;

private:
    explicit RemoteConfigHandler(RemoteConfig &config) : remoteConfig(config) {}
};
