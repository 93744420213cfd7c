#pragma once
// The electron computer: animates and draws every electron of every placed atom.
//
// All electrons of all atoms live in three GPU tables shared by the scene: the shells (`Orbit`), the
// electrons (`Electron`) and one transform matrix per electron. The kernel "ElectronCompute"/"CSMain"
// moves the electrons and writes the matrices; one instanced draw renders them all. This class keeps
// the tables in step with the placed atoms (add, move, remove, remove all), sets the kernel's
// per-frame uniforms and issues the one dispatch and the one draw per frame.
//
// The afterglow: in the quantum model one frame holds a single drawn place per electron, so the kernel
// also keeps each electron's last TRAIL_LENGTH places (two more tables: their offsets, and a dot
// matrix per place, smaller the older) and the one draw renders them with the electrons. The kept
// places start afresh whenever the tables or the display mode change.
//
// Table layout, kept by every operation: shells atom by atom in registration order, innermost first
// (the first shell of the atom at list place p is the sum of the shell counts before it); electrons
// shell by shell, shell k owning `start` to `start + count - 1`, each with `orbitIndex` k.
//
// Class-wide state except the mesh and material; one component per scene. Main thread only; every
// read-back is synchronous. Reset with Host::World.

#include "app/scene/AtomManager.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/gpu/ComputeBuffer.h"
#include "host/gpu/ComputeShader.h"
#include "host/gpu/kernels/ElectronKernel.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class AtomController;

class AtomComputer : public Host::Component {
public:
    static constexpr int STRIDE_ELECTRON = 32;
    static constexpr int STRIDE_ELECTRON_TRANSFORM = 64;
    static constexpr int STRIDE_ELECTRON_ORBIT = 32;

    // The kernel's records (little-endian, laid out for the GPU).
    using Electron = Host::ElectronKernel::Electron;
    using Orbit = Host::ElectronKernel::Orbit;

    // Electrons and shells in use: the first entries of their tables.
    static inline std::int32_t numElectrons = 0;
    static inline std::int32_t numElectronOrbits = 0;
    // CPU copies of the tables; the transforms are filled from the GPU every frame.
    static inline std::array<Electron, AtomManager::MAX_PARTICLES> electronsData{};
    static inline std::array<Host::Matrix4x4, AtomManager::MAX_PARTICLES> electronTransformsData{};
    static inline std::array<Orbit, AtomManager::MAX_ORBITS> electronOrbitsData{};
    // The registered atoms, in registration order.
    static inline std::vector<Host::Ref<AtomController>> atomControllers;

    static inline std::shared_ptr<Host::ComputeShader> electronComputeShader;
    static inline int electronKernelHandle = -1;
    static inline std::unique_ptr<Host::ComputeBuffer> electronsBuffer;
    static inline std::unique_ptr<Host::ComputeBuffer> electronTransformsBuffer;
    static inline std::unique_ptr<Host::ComputeBuffer> electronOrbitsBuffer;
    // The afterglow: TRAIL_LENGTH rows per electron of kept offsets and of their dots' matrices.
    static constexpr int TRAIL_LENGTH = Host::ElectronKernel::TRAIL_LENGTH;
    static inline std::unique_ptr<Host::ComputeBuffer> electronTrailOffsetsBuffer;
    static inline std::unique_ptr<Host::ComputeBuffer> electronTrailTransformsBuffer;
    // CPU copy of the dots of the electrons in use, filled from the GPU every quantum frame.
    static inline std::vector<Host::Matrix4x4> electronTrailTransformsData;
    // What the last frame drew: the electrons' matrices, then in quantum mode their dots (drawn in place,
    // so they stay unchanged until the next frame's Render).
    static inline std::span<const Host::Matrix4x4> drawnInstances;
    static inline std::vector<Host::Matrix4x4> afterglowInstances; // the quantum mode's draw

    // Current interval between quantum redraws, in real seconds (-1 while the animation is paused).
    static inline float quantumUpdateRateSeconds = 0.05f;
    // Real time since start-up of the next quantum redraw.
    static inline float nextQuantumUpdateSeconds = 0;
    // The one instance; none before creation and after destruction.
    static inline Host::Ref<AtomComputer> self;

    // Drawn once per electron (scene editor; a low-poly sphere of diameter 1).
    std::shared_ptr<Host::Mesh> particleMesh;
    // The instanced draw's material; it is also given "electronsBuffer".
    std::shared_ptr<Host::Material> electronMaterial;

    // Registers a placed atom: appends its shells and electrons. Logs and changes nothing for an atom
    // already registered, a ninth atom, or one whose shells or electrons would overflow the tables.
    static void Add(AtomController* controller);
    // Moves the shells of each registered atom of `controllers` to its current position and uploads
    // the shell table.
    static void Update(std::span<AtomController* const> controllers);
    // Unregisters an atom and compacts the tables; does nothing for an atom that is not registered.
    static void Remove(AtomController* controller);
    // Empties the tables (no upload: the next Add overwrites from the start) and the atom list.
    static void RemoveAll();
    // Sets the kernel's "displayCloud" to (display mode is Quantum).
    static void OnElectronDisplayChanged();

    // The frame's dispatch and draw; nothing while there are no electrons.
    void Render();

    void Awake() override;
    void OnDestroy() override;

private:
    static void AddElectrons(AtomController* controller);
    static void UpdateElectrons(AtomController* controller);
    static void RemoveElectrons(int place);
    static int FirstOrbitOf(int place);
    static int PlaceOf(const AtomController* controller);
    static void RunQuantumSchedule();
    static void DropDestroyedAtoms();
    static bool Fits(const AtomController* controller);
    static void ClearTrails();
    static void UploadElectrons();
    static void UploadOrbits();
    static void ReadElectrons();
    static void ReadOrbits();
};
