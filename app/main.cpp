/*
 * Builds the app and returns its run result as exit code.
 */
#include "BrisvaleApp.h"

int main(int argc, char *argv[])
{
    BrisvaleApp app(argc, argv);
    return app.run();
}
