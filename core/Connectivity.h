#pragma once

class Connectivity {
public:
    // Whether a network path is up at this moment; asks the system on every read.
    static bool isConnectedToInternet();
};
