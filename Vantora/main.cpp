#include "VantoraApp.h"

int main(int argc, char* argv[])
{
    VantoraApp app(argc, argv);
    return app.run();
}
