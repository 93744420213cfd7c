#include "host/Log.h"

int main() {
    Host::Log::Info("Atom Room: host started");
    return 0;
}
