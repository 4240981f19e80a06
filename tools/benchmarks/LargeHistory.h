#pragma once

#include <QString>

// A history as a user who enlarges many photos tenfold ends up with: `count` results of
// 10240 x 7680 in the documents directory of the current data location, stored under
// "imagePairs", and onboarding done, so that the main screen opens on its tabs.
struct LargeHistory {
    int count = 0;
    qint64 bytesOnDisk = 0;
    double secondsToMake = 0;
    // One of the files, for measuring a decode of its own.
    QString sampleFile;
};

// The files are made from a few different enlarged photos, encoded once each the way the app
// stores a result (JPEG at quality 1.0) and copied; decoding costs the same for every copy.
LargeHistory makeLargeHistory(int count);

inline constexpr int largeResultWidth = 10240;
inline constexpr int largeResultHeight = 7680;
