// Scene files from arbitrary bytes: every input loads or is reported, never crashes; what loaded can be
// written back. The component below gives the fuzzer one field of every kind to aim at (type "Probe").
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/SceneFile.h"
#include "host/Transform.h"
#include "host/World.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
enum class Mood { Calm, Busy };
struct FuzzProbe : Host::Component {
    bool flag = false;
    int number = 0;
    double real = 0;
    std::string text;
    Mood mood = Mood::Calm;
    Host::Vector2 v2{0};
    Host::Vector4 v4{0};
    Host::Quaternion q{1, 0, 0, 0};
    Host::Color color;
    Host::Ref<Host::SceneObject> object;
    Host::Ref<Host::Transform> transformRef;
    Host::Ref<FuzzProbe> probe;
    std::vector<Host::Ref<Host::Component>> components;
    std::vector<std::vector<int>> grid;
};
} // namespace

HOST_REFLECT(FuzzProbe, "Fuzz.Probe", Host::Component) {
    c.Field("flag", &FuzzProbe::flag);
    c.Field("number", &FuzzProbe::number);
    c.Field("real", &FuzzProbe::real);
    c.Field("text", &FuzzProbe::text);
    c.Field("mood", &FuzzProbe::mood);
    c.Field("v2", &FuzzProbe::v2);
    c.Field("v4", &FuzzProbe::v4);
    c.Field("q", &FuzzProbe::q);
    c.Field("color", &FuzzProbe::color);
    c.Field("object", &FuzzProbe::object);
    c.Field("transformRef", &FuzzProbe::transformRef);
    c.Field("probe", &FuzzProbe::probe);
    c.Field("components", &FuzzProbe::components);
    c.Field("grid", &FuzzProbe::grid);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Host::Log::SetEcho(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Host::SceneFile::LoadText(text, "fuzz.json");
    std::string saved = Host::SceneFile::SaveText();
    Host::World::Reset();
    Host::SceneFile::LoadText(saved, "saved.json");
    Host::World::Reset();
    return 0;
}
