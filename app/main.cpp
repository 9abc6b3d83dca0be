#include <cstdio>

#include "foundation/Console.h"
#include "foundation/Date.h"

// The device host and the application runner take over here once they exist; until then the program
// reports what this build of the platform can do.
int main() {
    foundation::print("Vayuna platform self-check");
    foundation::print("Now: " + foundation::Date::now().description());
    return 0;
}
