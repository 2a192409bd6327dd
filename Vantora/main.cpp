// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VantoraApp.h"

int main(int argc, char* argv[])
{
    VantoraApp app(argc, argv);
    return app.run();
}
