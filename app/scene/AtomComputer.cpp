// The electron computer. Index: 1. class-wide state  2. set-up and destruction  3. registration
// 4. compaction  5. the frame  6. GPU transfers
#include "app/scene/AtomComputer.h"

#include "app/scene/AtomController.h"
#include "app/scene/PreferenceManager.h"
#include "app/scene/TrackedPoseDriver.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/Time.h"
#include "host/Transform.h"
#include "host/World.h"
#include "host/render/Graphics.h"
#include "host/render/RenderJson.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

// ---- 1. class-wide state --------------------------------------------------------------------------------

namespace {
constexpr const char* KERNEL_SHADER = "ElectronCompute";
constexpr const char* KERNEL_NAME = "CSMain";
constexpr float TWO_PI = 6.2831855f;
constexpr float QUANTUM_UPDATE_SECONDS = 0.05f;

// Beside each registered atom: its shell count and name, read when it was added. A destroyed atom's
// reference tests false, yet its shells still sit in the tables until they are dropped.
struct Registration {
    int shells = 0;
    std::string name;
};
// Runs parallel to atomControllers: index i means the same atom in both, and the orbit rows lie in
// that order too. An insertion or erasure has to be made in both lists, and `shells` must equal
// the number of orbit rows AddElectrons wrote.
std::vector<Registration> registrations;

void ReleaseBuffer(std::unique_ptr<Host::ComputeBuffer>& buffer) {
    if (buffer) buffer->Release();
    buffer.reset();
}

// Static members outlive any one component, so this puts them back to their starting values.
// drawnInstances is emptied as well because it owns nothing: it is a view into
// electronTransformsData or afterglowInstances.
Host::WorldReset reset{"AtomComputer", [] {
                           AtomComputer::numElectrons = 0;
                           AtomComputer::numElectronOrbits = 0;
                           AtomComputer::electronsData.fill({});
                           AtomComputer::electronTransformsData.fill(Host::Matrix4x4(0.0f));
                           AtomComputer::electronOrbitsData.fill({});
                           AtomComputer::atomControllers.clear();
                           registrations.clear();
                           AtomComputer::electronComputeShader.reset();
                           AtomComputer::electronKernelHandle = -1;
                           ReleaseBuffer(AtomComputer::electronOrbitsBuffer);
                           ReleaseBuffer(AtomComputer::electronTransformsBuffer);
                           ReleaseBuffer(AtomComputer::electronsBuffer);
                           ReleaseBuffer(AtomComputer::electronTrailOffsetsBuffer);
                           ReleaseBuffer(AtomComputer::electronTrailTransformsBuffer);
                           AtomComputer::electronTrailTransformsData.clear();
                           AtomComputer::afterglowInstances.clear();
                           AtomComputer::drawnInstances = {};
                           AtomComputer::quantumUpdateRateSeconds = QUANTUM_UPDATE_SECONDS;
                           AtomComputer::nextQuantumUpdateSeconds = 0;
                           AtomComputer::self = nullptr;
                       }};

std::string NameOf(const AtomController* controller) {
    return controller->sceneObject()->name();
}
} // namespace

// ---- 2. set-up and destruction --------------------------------------------------------------------------

void AtomComputer::Awake() {
    self = this;
    // Removing before adding keeps one subscription if Awake runs again. The Render delegate is
    // bound to this object, so OnDestroy has to remove it, or the pose driver would call a
    // destroyed component.
    PreferenceManager::OnElectronDisplayChanged -= Host::Delegate(&AtomComputer::OnElectronDisplayChanged);
    PreferenceManager::OnElectronDisplayChanged += Host::Delegate(&AtomComputer::OnElectronDisplayChanged);
    TrackedPoseDriver::OnUpdate -= Host::Delegate(this, &AtomComputer::Render);
    TrackedPoseDriver::OnUpdate += Host::Delegate(this, &AtomComputer::Render);

    electronComputeShader = Host::ComputeShader::Load(KERNEL_SHADER); // a missing shader is logged
    // A handle of -1 means there is no kernel to run: the buffer binding below is skipped and
    // Render returns early.
    electronKernelHandle = electronComputeShader ? electronComputeShader->FindKernel(KERNEL_NAME) : -1;

    electronsBuffer = std::make_unique<Host::ComputeBuffer>(AtomManager::MAX_PARTICLES, STRIDE_ELECTRON);
    electronTransformsBuffer =
        std::make_unique<Host::ComputeBuffer>(AtomManager::MAX_PARTICLES, STRIDE_ELECTRON_TRANSFORM);
    electronOrbitsBuffer =
        std::make_unique<Host::ComputeBuffer>(AtomManager::MAX_ORBITS, STRIDE_ELECTRON_ORBIT);
    electronTrailOffsetsBuffer = std::make_unique<Host::ComputeBuffer>(
        AtomManager::MAX_PARTICLES * TRAIL_LENGTH, static_cast<int>(sizeof(Host::Vector4)));
    electronTrailTransformsBuffer = std::make_unique<Host::ComputeBuffer>(
        AtomManager::MAX_PARTICLES * TRAIL_LENGTH, STRIDE_ELECTRON_TRANSFORM);
    ClearTrails();

    if (electronKernelHandle >= 0) {
        electronComputeShader->SetBuffer(electronKernelHandle, "electronsBuffer", *electronsBuffer);
        electronComputeShader->SetBuffer(electronKernelHandle, "electronTransformsBuffer",
                                         *electronTransformsBuffer);
        electronComputeShader->SetBuffer(electronKernelHandle, "electronOrbitsBuffer", *electronOrbitsBuffer);
        electronComputeShader->SetBuffer(electronKernelHandle, "electronTrailOffsetsBuffer",
                                         *electronTrailOffsetsBuffer);
        electronComputeShader->SetBuffer(electronKernelHandle, "electronTrailTransformsBuffer",
                                         *electronTrailTransformsBuffer);
    }
    if (electronMaterial)
        electronMaterial->SetBuffer("electronsBuffer", *electronsBuffer);
    else
        Host::Log::Error("AtomComputer: no electron material; electrons are not drawn");
    if (!particleMesh) Host::Log::Error("AtomComputer: no particle mesh; electrons are not drawn");

    OnElectronDisplayChanged();
}

void AtomComputer::OnDestroy() {
    PreferenceManager::OnElectronDisplayChanged -= Host::Delegate(&AtomComputer::OnElectronDisplayChanged);
    TrackedPoseDriver::OnUpdate -= Host::Delegate(this, &AtomComputer::Render);
    ReleaseBuffer(electronOrbitsBuffer);
    ReleaseBuffer(electronTransformsBuffer);
    ReleaseBuffer(electronsBuffer);
    ReleaseBuffer(electronTrailOffsetsBuffer);
    ReleaseBuffer(electronTrailTransformsBuffer);
    electronComputeShader.reset(); // GPU programs go with the component, while their context exists
    electronKernelHandle = -1;
    if (self == this) self = nullptr;
}

// Runs on a change of preference and at the end of Awake, once the shader and trail buffer exist.
// Trails kept under the old mode are wiped so that they do not carry over into the new one.
void AtomComputer::OnElectronDisplayChanged() {
    ClearTrails();
    if (electronComputeShader)
        electronComputeShader->SetBool("displayCloud",
                                       PreferenceManager::electronDisplay == ElectronDisplay::Quantum);
}

// ---- 3. registration ------------------------------------------------------------------------------------

int AtomComputer::PlaceOf(const AtomController* controller) {
    // Compares addresses, and the index found is good for registrations too. Callers rule out null
    // first; -1 means not registered.
    for (size_t i = 0; i < atomControllers.size(); ++i)
        if (atomControllers[i].get() == controller) return static_cast<int>(i);
    return -1;
}

// Orbit rows are packed in registration order, so the shells of the earlier atoms add up to this
// atom's first row. With atoms of 2, 3 and 1 shells, place 2 starts at row 5.
int AtomComputer::FirstOrbitOf(int place) {
    int first = 0;
    for (int i = 0; i < place; ++i)
        first += registrations[i].shells;
    return first;
}

// Judges the whole atom before anything is written. A negative count is refused because it would
// lower the sum and hide other shells from the limit; the sums use long long so that large counts
// cannot overflow before the comparison.
bool AtomComputer::Fits(const AtomController* controller) {
    const std::vector<std::int32_t>& shells = controller->orbitals;
    if (std::any_of(shells.begin(), shells.end(), [](std::int32_t c) { return c < 0; })) return false;
    long long electrons = std::accumulate(shells.begin(), shells.end(), 0LL);
    return numElectronOrbits + static_cast<long long>(shells.size()) <= AtomManager::MAX_ORBITS &&
           numElectrons + electrons <= AtomManager::MAX_PARTICLES;
}

void AtomComputer::Add(AtomController* controller) {
    if (!controller) return;
    if (PlaceOf(controller) >= 0) {
        Host::Log::Warning("Cannot add " + NameOf(controller) + " because it's already been added!");
        return;
    }
    // Destroyed atoms still take up places and rows, so they go before the capacity tests;
    // otherwise a new atom could be refused for room that can be reclaimed.
    DropDestroyedAtoms();
    if (static_cast<int>(atomControllers.size()) >= AtomManager::MAX_ATOMS) {
        Host::Log::Warning("Max atoms reached! Cannot add " + NameOf(controller));
        return;
    }
    if (!Fits(controller)) {
        // The tables hold eight atoms of up to seven shells and 118 electrons; writing past them would
        // corrupt memory, so such an atom is refused whole.
        Host::Log::Warning("Cannot add " + NameOf(controller) + " because its " +
                           std::to_string(controller->orbitals.size()) +
                           " shells do not fit the electron tables!");
        return;
    }
    AddElectrons(controller);
    atomControllers.emplace_back(controller);
    registrations.push_back({controller->ShellCount(), NameOf(controller)});
}

// Appends one orbit row per shell and one electron row per electron at the end of the tables. It
// tests no limits itself, so Fits() must have passed. Example: shells 2, 8, 1 added when 3 orbits
// and 11 electrons are in use become orbits 3, 4, 5 with starts 11, 13, 21, leaving 6 orbits and
// 22 electrons in use.
void AtomComputer::AddElectrons(AtomController* controller) {
    ReadElectrons(); // the kernel-owned fields of the electrons in place survive the upload below
    const Host::Vector3 center = controller->transform()->position();
    for (size_t i = 0; i < controller->orbitals.size(); ++i) {
        const int count = controller->orbitals[i];
        const int orbitIndex = numElectronOrbits;
        Orbit& orbit = electronOrbitsData[orbitIndex];
        orbit.start = numElectrons;
        orbit.count = count;
        orbit.radius = AtomShellData::ElectronPathRadius(controller->radius, static_cast<int>(i));
        orbit.center[0] = center.x;
        orbit.center[1] = center.y;
        orbit.center[2] = center.z;
        orbit.atomicNumber = controller->atomicNumber;
        orbit.dummy = 0;
        for (int e = numElectrons; e < numElectrons + count; ++e) {
            electronsData[e] = Electron{};
            electronsData[e].orbitIndex = orbitIndex;
        }
        numElectrons += count;
        numElectronOrbits += 1;
    }
    UploadElectrons();
    UploadOrbits();
    ClearTrails();
}

// Copies each registered atom's current position into its orbit rows; null and unregistered
// entries are skipped, since a place of -1 would index outside registrations. Radii and counts
// stay as they were when the atom was added. One upload after the loop serves all the atoms.
void AtomComputer::Update(std::span<AtomController* const> controllers) {
    for (AtomController* controller : controllers)
        if (controller && PlaceOf(controller) >= 0) UpdateElectrons(controller);
    UploadOrbits();
}

void AtomComputer::UpdateElectrons(AtomController* controller) {
    const int place = PlaceOf(controller);
    const int first = FirstOrbitOf(place);
    const Host::Vector3 center = controller->transform()->position();
    for (int k = first; k < first + registrations[place].shells; ++k) {
        electronOrbitsData[k].center[0] = center.x;
        electronOrbitsData[k].center[1] = center.y;
        electronOrbitsData[k].center[2] = center.z;
    }
}

// Only the counters and lists are reset. Old rows stay in the tables until later atoms overwrite
// them, and Render returns early at zero electrons.
void AtomComputer::RemoveAll() {
    numElectrons = 0;
    numElectronOrbits = 0;
    atomControllers.clear();
    registrations.clear();
}

// ---- 4. compaction --------------------------------------------------------------------------------------

void AtomComputer::Remove(AtomController* controller) {
    const int place = controller ? PlaceOf(controller) : -1;
    if (place < 0) return;
    // The rows must go first, because RemoveElectrons looks up the shell count in registrations at
    // this place.
    RemoveElectrons(place);
    atomControllers.erase(atomControllers.begin() + place);
    registrations.erase(registrations.begin() + place);
}

// Closes the gap that the atom at this place leaves in both tables. Example: atom A has shells 2,
// 1 and atom B has 2, 4, so B owns orbits 2 and 3 and electrons 3 to 8. Removing A gives o = 0, n
// = 2, e0 = 0, e1 = 3. B's orbits move to rows 0 and 1, their starts 3 and 5 become 0 and 2, and
// its electrons move to rows 0 to 5 with orbitIndex lowered by 2.
void AtomComputer::RemoveElectrons(int place) {
    const int o = FirstOrbitOf(place);
    const int n = registrations[place].shells;
    if (n <= 0) return;
    ReadOrbits();
    ReadElectrons();
    // Both bounds are taken before the orbit rows move, as the first memmove can overwrite the
    // rows they come from.
    const int e0 = electronOrbitsData[o].start;
    const int e1 = electronOrbitsData[o + n - 1].start + electronOrbitsData[o + n - 1].count;
    const int removed = e1 - e0;

    std::memmove(&electronOrbitsData[o], &electronOrbitsData[o + n],
                 sizeof(Orbit) * static_cast<size_t>(numElectronOrbits - (o + n)));
    numElectronOrbits -= n;
    for (int k = o; k < numElectronOrbits; ++k)
        electronOrbitsData[k].start -= removed;
    UploadOrbits();

    std::memmove(&electronsData[e0], &electronsData[e1],
                 sizeof(Electron) * static_cast<size_t>(numElectrons - e1));
    numElectrons -= removed;
    // An electron names its orbit by row number, so each one that moved must drop by the n rows
    // taken out.
    for (int e = e0; e < numElectrons; ++e)
        electronsData[e].orbitIndex -= n;
    UploadElectrons();
    // The moved electrons' kept places belong to their old rows: start afresh.
    ClearTrails();
}

void AtomComputer::DropDestroyedAtoms() {
    // Goes from last to first, so that an erasure shifts only entries already visited. The logged
    // name comes from registrations because the atom itself is gone.
    for (size_t i = atomControllers.size(); i-- > 0;) {
        if (atomControllers[i]) continue;
        Host::Log::Warning("AtomComputer: " + registrations[i].name +
                           " was destroyed without being removed; its electrons are dropped");
        RemoveElectrons(static_cast<int>(i));
        atomControllers.erase(atomControllers.begin() + static_cast<long>(i));
        registrations.erase(registrations.begin() + static_cast<long>(i));
    }
}

// ---- 5. the frame ---------------------------------------------------------------------------------------

void AtomComputer::RunQuantumSchedule() {
    const float scale = Host::Time::timeScale;
    // Time scale 0 gives the rate -1, which stands for no redraws; testing the scale first also
    // avoids dividing by zero.
    const float rate = scale > 0 ? QUANTUM_UPDATE_SECONDS / scale : -1.0f;
    // Pausing from scale 1 moves the pending redraw by -1 - 0.05 = -1.05 s, and resuming at scale
    // 1 moves it forward by 1.05 s, so a pause leaves it where it was. Going from scale 1 to 2
    // brings it 0.025 s nearer.
    if (rate != quantumUpdateRateSeconds) {
        // The pending redraw moves by the change of interval.
        nextQuantumUpdateSeconds += rate - quantumUpdateRateSeconds;
        quantumUpdateRateSeconds = rate;
    }
    const float now = Host::Time::realtimeSinceStartup();
    const bool update = quantumUpdateRateSeconds > 0 && now > nextQuantumUpdateSeconds;
    if (update) nextQuantumUpdateSeconds = now + quantumUpdateRateSeconds;
    // Sent on every run, also when false, so that the kernel does not keep a true from an earlier
    // frame.
    electronComputeShader->SetBool("updateQuantum", update);
}

void AtomComputer::Render() {
    DropDestroyedAtoms();
    if (numElectrons <= 0 || electronKernelHandle < 0) return;
    if (PreferenceManager::electronDisplay == ElectronDisplay::Quantum) RunQuantumSchedule();
    // The frame count in thousands, truncated; past 2^31 it wraps rather than overflow.
    const float frames = static_cast<float>(Host::Time::frameCount) * 1000.0f;
    // Frame 3,000,000 gives 3,000,000,000, which is too large for 32 bits and arrives as
    // -1,294,967,296. The step through a 64-bit integer matters: casting such a float straight to
    // int is undefined.
    electronComputeShader->SetInt("time", static_cast<int>(static_cast<std::int64_t>(frames)));
    electronComputeShader->SetFloat("angle", std::fmod(Host::Time::time, TWO_PI));
    electronComputeShader->Dispatch(electronKernelHandle, numElectrons, 1, 1);
    // Only the rows of electrons in use: the kernel writes no others. They are read back once, into
    // the copy the draw then uses in place.
    const size_t electrons = static_cast<size_t>(numElectrons);
    const std::span<Host::Matrix4x4> used(electronTransformsData.data(), electrons);
    electronTransformsBuffer->GetData(used);
    drawnInstances = used;
    if (PreferenceManager::electronDisplay == ElectronDisplay::Quantum && electronTrailTransformsBuffer) {
        // The read fills exactly this vector, so its size decides how many rows come back:
        // TRAIL_LENGTH for each electron in use. Their dots must therefore be the first rows of
        // the buffer.
        electronTrailTransformsData.resize(electrons * TRAIL_LENGTH);
        electronTrailTransformsBuffer->GetData(std::span<Host::Matrix4x4>(electronTrailTransformsData));
        // One draw of the electrons and their dots; places not kept yet are zero matrices: nothing to draw.
        afterglowInstances.assign(used.begin(), used.end());
        for (const Host::Matrix4x4& dot : electronTrailTransformsData)
            if (dot[3][3] != 0.0f) afterglowInstances.push_back(dot);
        drawnInstances = afterglowInstances;
    }
    if (particleMesh && electronMaterial)
        Host::Graphics::DrawMeshInstancedInPlace(particleMesh, 0, electronMaterial, drawnInstances);
}

// ---- 6. GPU transfers -----------------------------------------------------------------------------------

void AtomComputer::ClearTrails() {
    // The whole capacity is zeroed, not just the rows in use, so an atom added later starts
    // without old dots.
    if (!electronTrailOffsetsBuffer) return;
    const std::vector<Host::Vector4> none(static_cast<size_t>(AtomManager::MAX_PARTICLES) * TRAIL_LENGTH,
                                          Host::Vector4(0.0f));
    electronTrailOffsetsBuffer->SetData(std::span<const Host::Vector4>(none));
}

void AtomComputer::UploadElectrons() {
    // Sends the whole table and so replaces what the kernel has written to the buffer. Callers
    // that keep electrons in place run ReadElectrons first, before making their own edits, because
    // that read overwrites the table in turn.
    if (electronsBuffer) electronsBuffer->SetData(std::span<const Electron>(electronsData));
}

void AtomComputer::UploadOrbits() {
    if (electronOrbitsBuffer) electronOrbitsBuffer->SetData(std::span<const Orbit>(electronOrbitsData));
}

void AtomComputer::ReadElectrons() {
    if (electronsBuffer) electronsBuffer->GetData(std::span<Electron>(electronsData));
}

void AtomComputer::ReadOrbits() {
    if (electronOrbitsBuffer) electronOrbitsBuffer->GetData(std::span<Orbit>(electronOrbitsData));
}

// The setters only store the resource. Awake is what connects the electrons buffer to the
// material, so the material has to be set before Awake runs.
HOST_REFLECT(AtomComputer, "AtomComputer", Host::Component) {
    c.Property(
        "particleMesh", [](const AtomComputer& a) { return a.particleMesh; },
        [](AtomComputer& a, std::shared_ptr<Host::Mesh> mesh) { a.particleMesh = std::move(mesh); });
    c.Property(
        "electronMaterial", [](const AtomComputer& a) { return a.electronMaterial; },
        [](AtomComputer& a, std::shared_ptr<Host::Material> material) {
            a.electronMaterial = std::move(material);
        });
}
