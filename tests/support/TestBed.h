#pragma once

#include "AppData.h"
#include "Bundle.h"
#include "TestSupport.h"
#include "UserDefaults.h"

// The app's state that a test builds on, made afresh for each test function: a test holds
// `std::optional<...> m_bed`, emplaces it in init() and resets it in cleanup(), or, when only some
// of its functions need one, makes it in those. Members are made in the order written and go in
// reverse, so whatever uses the user defaults goes before them, and they before the folder that
// holds them. A test that needs more (a client, a photo library) derives its own bed and adds it
// as the last member.

// A data home (and with it the documents directory) in a fresh temporary folder, and user
// defaults in it.
struct StorageBed {
    TemporaryDataHome home;
    UserDefaults defaults{home.path() + QStringLiteral("/defaults.dat")};
};

// The same with an AppData on those defaults, whose upscale service nothing listens at.
struct AppDataBed : StorageBed {
    AppData appData{Bundle::main(), defaults, unreachableUpscaleEndpoint()};
};
