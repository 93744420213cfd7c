/*
 * Spawns a flock, keeps its member list and steers it on the CPU. Start settles the mode and the
 * count before it spawns anything, and Update then takes either the kernel path or the CPU path.
 * The CPU path snapshots the members, derives mean position, heading and obstacles, and sums the
 * active rules into one acceleration per visited member. BoidMembers and CPUBoidIndex carry over
 * between frames, so a pass can resume where its time ran out. Transforms and members alike become
 * BoidCandidate records, which the neighbour searches work on.
 */
#include "flocking/BoidEmitter.h"

#include "flocking/BoidNeighbours.h"
#include "flocking/BoidRandom.h"

#include "framework/log/LogManager.h"
#include "host/Time.h"
#include "host/Transform.h"
#include "host/World.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Halcyra::AI {

namespace {

// The limit is static and writable, so a changed value outlives the emitter that used it; this
// callback puts back the header's 1024.
Host::WorldReset resetTextureSide{"Halcyra.AI.BoidEmitter",
                                  [] { BoidEmitter::MaxPositionTextureSide = 1024; }};

// The direction, a random planar one when it is zero, normalised and scaled.
Host::Vector3 Rule(Host::Vector3 direction, float strength) {
    if (direction == Host::Vector3(0.0f)) direction = BoidRandom::PlanarVector();
    // The random replacement is tested as well, because normalising a zero vector divides by zero.
    // A zero result just adds nothing to the sum of rules.
    if (direction == Host::Vector3(0.0f)) return direction;
    // The distance drops out and only the strength sets the length: (3, 0, 4) at strength 0.5
    // becomes (0.3, 0, 0.4).
    return glm::normalize(direction) * strength;
}

// Gives one record per list entry in the same order, so an index found among the candidates is
// also an index into the list. A null transform becomes an empty record, which the searches skip.
std::vector<BoidCandidate> CandidatesOf(const std::vector<Host::Transform*>& list) {
    std::vector<BoidCandidate> out;
    out.reserve(list.size());
    for (Host::Transform* t : list)
        out.push_back(t ? CandidateOf(*t) : BoidCandidate{});
    return out;
}

// Builds the same kind of record as CandidateOf, but takes the collider from the member's own
// accessor instead of a component lookup.
BoidCandidate CandidateOfMember(const BoidBase& member) {
    BoidCandidate c;
    c.position = member.transform()->position();
    c.object = member.sceneObject();
    if (Host::SphereCollider* collider = member.sphereCollider()) {
        c.sphere = true;
        c.radius = WorldRadiusOf(*collider);
    }
    return c;
}

} // namespace

// ---- lifecycle --------------------------------------------------------------------------------------

void BoidEmitter::Start() {
    SetPositionTexData();
    AveragePosition = {0, 0, 0};
    FocusDirection = {0, 0, 1};
    // Optional: the code that uses the volume checks it for null first.
    MasterBoundingVolume = GetComponent<Host::SphereCollider>();
    // Only a first choice. The early returns below and StartGPU can still clear it, and it must be
    // final before the first boid is spawned, because spawning depends on it.
    m_usingGPU = PreferGPUProcessing && computeShader != nullptr;

    BoidBase* templ = BoidTemplate.get();
    if (!templ) {
        LogBadSetting("has no BoidTemplate; no boids are spawned");
        m_usingGPU = false;
        return;
    }
    if (DesiredBoidCount <= 0) {
        LogBadSetting("asks for " + std::to_string(DesiredBoidCount) + " boids; none are spawned");
        m_usingGPU = false;
        return;
    }
    // StartGPU may lower the count or fall back to the CPU, so the CPU limit is tested after it. A
    // request for 5000 boids that falls back ends up as 1000.
    if (m_usingGPU) StartGPU();
    if (!m_usingGPU && DesiredBoidCount > MAX_CPU_BOIDS) {
        LogBadSetting("asks for " + std::to_string(DesiredBoidCount) + " boids; the CPU steers at most " +
                      std::to_string(MAX_CPU_BOIDS));
        DesiredBoidCount = MAX_CPU_BOIDS;
    }
    // Members added before Start keep their places, so room is reserved on top of the present
    // size.
    BoidMembers.reserve(BoidMembers.size() + static_cast<std::size_t>(DesiredBoidCount));
    for (int i = 0; i < DesiredBoidCount; ++i)
        SpawnTemplateBoid();
}

void BoidEmitter::Update() {
    // The boid step of an emitter would run its whole emitter step (UpdateBoidPositionCPU is
    // virtual), and the emitter step below runs it again: a nested emitter would move twice a frame.
    if (m_usingGPU)
        UpdateGPU();
    else
        UpdateBoidPositionCPU();
}

void BoidEmitter::OnDisable() {
    if (m_usingGPU) ReleaseGPU();
}

void BoidEmitter::SpawnTemplateBoid() {
    BoidBase* templ = BoidTemplate.get();
    if (!templ) return;
    BoidBase* boid = Host::Instantiate(templ, sceneObject(), true);
    if (!boid) return;
    // Activated explicitly, so that a template kept inactive in the scene still yields active
    // boids.
    boid->sceneObject()->SetActive(true);
    if (Host::MeshRenderer* r = templ->GetComponentInChildren<Host::MeshRenderer>(true))
        boid->SetGPURenderProperties(r->sharedMaterial());
    // In GPU mode the emitter draws the flock in one instanced draw; the copies draw nothing.
    if (m_usingGPU)
        if (Host::MeshRenderer* r = boid->renderer()) r->setEnabled(false);
    // AddMember sets the parent link and the list place, so both exist by the time
    // SetPositionTexData runs.
    AddMember(boid);
    if (m_usingGPU) boid->SetPositionTexData();
}

void BoidEmitter::LogBadSetting(const std::string& what) const {
    HLOG_ERROR("BoidEmitter \"{0}\" {1}", sceneObject()->name(), what);
}

// ---- members ----------------------------------------------------------------------------------------

void BoidEmitter::AddMember(BoidBase* member) {
    // Null is ignored. There is no test for duplicates: adding a boid twice makes two entries, and
    // GetMemberIndex then reports the first.
    if (!member) return;
    member->BoidParentEmitter = this;
    BoidMembers.emplace_back(member);
}

void BoidEmitter::DestroyMember(BoidBase* member) {
    if (!member) return;
    // Looked up before the object is destroyed, since the search compares live pointers. A boid
    // that is not a member is still destroyed, and only the erase is skipped.
    int index = GetMemberIndex(member);
    Host::Destroy(member->sceneObject());
    if (index >= 0) BoidMembers.erase(BoidMembers.begin() + index);
}

void BoidEmitter::DisbandMember(BoidBase* member) {
    if (!member) return;
    member->BoidParentEmitter = nullptr;
    int index = GetMemberIndex(member);
    // CPUBoidIndex stays as it is; the next pass wraps it if it now lies beyond the shorter list.
    if (index >= 0) BoidMembers.erase(BoidMembers.begin() + index);
}

void BoidEmitter::DestroyByMemberIndex(int Index) {
    if (Index < 0 || Index >= static_cast<int>(BoidMembers.size())) return;
    // A place whose boid is already gone is erased all the same, which is how the CPU pass drops
    // dead entries.
    if (BoidBase* member = BoidMembers[static_cast<std::size_t>(Index)].get())
        Host::Destroy(member->sceneObject());
    BoidMembers.erase(BoidMembers.begin() + Index);
}

// Survivors only lose their link to this emitter. The list is cleared after the loop instead of
// being shortened inside it, which would invalidate the iteration.
void BoidEmitter::Disband(bool destroyMembers) {
    for (const Host::Ref<BoidBase>& ref : BoidMembers) {
        BoidBase* member = ref.get();
        if (!member) continue;
        if (destroyMembers)
            Host::Destroy(member->sceneObject());
        else
            member->BoidParentEmitter = nullptr;
    }
    BoidMembers.clear();
    CPUBoidIndex = 0;
}

// A linear search that returns the first match. A null argument would match an entry whose boid is
// gone, so the callers here rule out null beforehand.
int BoidEmitter::GetMemberIndex(const BoidBase* member) const {
    for (std::size_t i = 0; i < BoidMembers.size(); ++i)
        if (BoidMembers[i].get() == member) return static_cast<int>(i);
    return -1;
}

// ---- nearest, furthest, collision ------------------------------------------------------------------

Host::Transform* BoidEmitter::GetNearestObject(const Host::Transform* FromThisObject,
                                               const std::vector<Host::Transform*>& ObjList) const {
    if (!FromThisObject) return nullptr;
    std::vector<BoidCandidate> candidates = CandidatesOf(ObjList);
    // The object's own scene object is passed along so that it is not found as its own nearest
    // when the list contains it.
    int i = NearestCandidate(FromThisObject->position(), FromThisObject->sceneObject(), candidates);
    return i < 0 ? nullptr : ObjList[static_cast<std::size_t>(i)];
}

Host::Transform* BoidEmitter::GetFurthestObject(const Host::Transform* FromThisObject,
                                                const std::vector<Host::Transform*>& ObjList) const {
    if (!FromThisObject) return nullptr;
    std::vector<BoidCandidate> candidates = CandidatesOf(ObjList);
    int i = FurthestCandidate(FromThisObject->position(), FromThisObject->sceneObject(), candidates);
    return i < 0 ? nullptr : ObjList[static_cast<std::size_t>(i)];
}

bool BoidEmitter::PredictCollision(const Host::Transform* Object,
                                   const std::vector<Host::Transform*>& ObjList,
                                   Host::Transform*& OtherMember) const {
    // Filled in even when the answer is false, and null when nothing qualified. A null Object also
    // ends here, before it is dereferenced below.
    OtherMember = GetNearestObject(Object, ObjList);
    if (!OtherMember) return false;
    return Colliding(CandidateOf(*Object), CandidateOf(*OtherMember), SeparationDistance);
}

// ---- CPU steering -----------------------------------------------------------------------------------

void BoidEmitter::UpdateBoidPositionCPU() {
    // Clamped in place, so a strength set to 3 reads 1 after the first CPU update.
    ChaseTargetStrength = std::clamp(ChaseTargetStrength, 0.0f, 1.0f);
    ObstacleAvoidanceStrength = std::clamp(ObstacleAvoidanceStrength, 0.0f, 1.0f);
    SeparationStrength = std::clamp(SeparationStrength, 0.0f, 1.0f);
    CohesionStrength = std::clamp(CohesionStrength, 0.0f, 1.0f);
    AlignmentStrength = std::clamp(AlignmentStrength, 0.0f, 1.0f);
    UpdateBoidMovementsCPU(ObstacleWorldCollisionMask);
    // An emitter that is itself a member moves as a boid of its parent, after steering its own
    // flock. Under a parent on the GPU it is not integrated here.
    BoidEmitter* parent = BoidParentEmitter.get();
    if (parent && !parent->isUsingGPU()) IntegrateCPU(*parent, Host::Time::deltaTime);
}

void BoidEmitter::UpdateBoidMovementsCPU(unsigned LayersMask) {
    if (BoidMembers.empty()) return;
    using Clock = std::chrono::steady_clock;
    // Taken before the snapshot and the tree are built, so that this setup counts against the time
    // slice too.
    const auto start = Clock::now();

    // The flock as it stands this frame (missing members keep their place as empty entries).
    std::vector<BoidCandidate> members(BoidMembers.size());
    Host::Vector3 positionSum(0.0f), velocitySum(0.0f);
    int alive = 0;
    for (std::size_t i = 0; i < BoidMembers.size(); ++i) {
        BoidBase* member = BoidMembers[i].get();
        if (!member) continue;
        members[i] = CandidateOfMember(*member);
        positionSum += members[i].position;
        velocitySum += member->velocity;
        ++alive;
    }
    // With no live member the last AveragePosition stays, and the division by zero is avoided.
    if (alive > 0) {
        AveragePosition = positionSum / static_cast<float>(alive);
        FocusDirection = velocitySum / static_cast<float>(alive);
    }
    // Velocities that cancel, such as (1, 0, 0) and (-1, 0, 0), leave no heading to normalise, so
    // a random planar one is drawn.
    if (FocusDirection == Host::Vector3(0.0f) || alive == 0) FocusDirection = BoidRandom::PlanarVector();
    FocusDirection = glm::normalize(FocusDirection);

    if (LayersMask > 0 && AutoCalculateWorldCollisions) {
        // Becomes the distance from the mean position to the furthest live member, and stays 1
        // when there is none.
        float radius = 1;
        int furthest = FurthestCandidate(AveragePosition, nullptr, members);
        if (furthest >= 0)
            radius = glm::length(members[static_cast<std::size_t>(furthest)].position - AveragePosition);
        // Rebuilt on each pass, so while automatic collection is on, colliders put in by hand do
        // not last.
        WorldObstacles.clear();
        if (Host::SphereCollider* volume = MasterBoundingVolume.get()) {
            // The collider keeps its centre in local space, hence the inverse transform of the
            // world position.
            volume->center = volume->transform()->InverseTransformPoint(AveragePosition);
            volume->radius = radius;
        }
        for (Host::Collider* collider : Host::Physics::OverlapSphere(AveragePosition, radius, LayersMask))
            if (!collider->isTrigger) WorldObstacles.emplace_back(collider);
    }

    // The same for the whole flock, so it is worked out once outside the member loop.
    Host::Vector3 alignment(0.0f);
    if (AlignmentStrength != 0.0f) alignment = FocusDirection * AlignmentStrength;

    // Chase targets and obstacles, gathered once for the pass.
    std::vector<BoidCandidate> chase;
    if (ChaseTargetStrength != 0.0f) {
        for (const Host::Ref<Host::Transform>& t : ChaseTargets)
            if (t) chase.push_back(CandidateOf(*t));
        for (const Host::Ref<BoidEmitter>& e : BoidEmitterChaseTargets)
            if (e)
                for (const Host::Ref<BoidBase>& m : e->BoidMembers)
                    if (m) chase.push_back(CandidateOfMember(*m));
    }
    std::vector<BoidCandidate> obstacles;
    if (ObstacleAvoidanceStrength != 0.0f) {
        // CandidateOf looks for a sphere collider on the transform; an obstacle of another shape
        // counts as a point at its transform's position.
        for (const Host::Ref<Host::Collider>& c : WorldObstacles)
            if (c) obstacles.push_back(CandidateOf(*c->transform()));
        for (const Host::Ref<BoidEmitter>& e : BoidEmitterObstacles) {
            // A template without a collider rules out its whole flock at once; otherwise each
            // member is still checked for its own.
            if (!e || !e->BoidTemplate || !e->BoidTemplate->GetComponent<Host::Collider>()) continue;
            for (const Host::Ref<BoidBase>& m : e->BoidMembers)
                if (m && m->GetComponent<Host::Collider>()) obstacles.push_back(CandidateOfMember(*m));
        }
    }

    // Separation looks only at a nearest member that collides, so only within this reach.
    float largestRadius = 0;
    for (const BoidCandidate& m : members)
        largestRadius = std::max(largestRadius, m.radius);
    CandidateTree neighbours;
    // Colliding accepts a squared distance up to the squared separation plus both squared radii,
    // so twice the largest squared radius bounds it. With separation 0.1 and largest radius 0.5
    // the reach is sqrt(0.01 + 0.5), about 0.71; members beyond it could not collide, so leaving
    // them out changes nothing.
    if (SeparationStrength != 0.0f)
        neighbours.Build(members, std::sqrt(SeparationDistance * SeparationDistance +
                                            2.0f * largestRadius * largestRadius));
    // Member place -> its entry in `members` (the list shrinks when a gone member is dropped).
    std::vector<int> entry(BoidMembers.size());
    for (std::size_t i = 0; i < entry.size(); ++i)
        entry[i] = static_cast<int>(i);

    const double budgetMs = MaxCPUTimeSliceMS;
    // Fixed before the loop, so each starting entry gets at most one turn, even when dropped
    // entries shorten the list.
    const std::size_t passes = BoidMembers.size();
    for (std::size_t n = 0; n < passes && !BoidMembers.empty(); ++n) {
        // Out of time: this boid is the first of the next frame's pass.
        if (std::chrono::duration<double, std::milli>(Clock::now() - start).count() > budgetMs) break;
        // Members may have been removed since the last pass, leaving the cursor past the end.
        if (CPUBoidIndex >= static_cast<int>(BoidMembers.size())) CPUBoidIndex = 0;
        int index = CPUBoidIndex;
        // Moved on before the member is handled, so that every way out of this turn leaves the
        // cursor on the next one.
        CPUBoidIndex = (CPUBoidIndex + 1) % static_cast<int>(BoidMembers.size());
        BoidBase* member = BoidMembers[static_cast<std::size_t>(index)].get();
        if (!member) {
            DestroyByMemberIndex(index);
            // The snapshot map must lose the same place as the list. If place 2 of 5 is dropped,
            // the cursor already stands at 3 while the next boid has slid into 2, so it steps
            // back. If the last place is dropped, the cursor has wrapped to 0 and stays.
            entry.erase(entry.begin() + index);
            if (CPUBoidIndex > index) --CPUBoidIndex;
            continue;
        }
        // Goes through entry because list places and snapshot indexes differ once an entry has
        // been dropped.
        const BoidCandidate& self = members[static_cast<std::size_t>(entry[static_cast<std::size_t>(index)])];

        Host::Vector3 cohesion(0.0f), separation(0.0f), chaseRule(0.0f), avoidance(0.0f);
        // A member exactly at the mean position gets a random planar push from Rule.
        if (CohesionStrength != 0.0f) cohesion = Rule(AveragePosition - self.position, CohesionStrength);
        if (SeparationStrength != 0.0f && BoidMembers.size() >= 2) {
            int nearest = neighbours.Nearest(self.position, self.object);
            if (nearest >= 0 &&
                Colliding(self, members[static_cast<std::size_t>(nearest)], SeparationDistance))
                separation = Rule(self.position - members[static_cast<std::size_t>(nearest)].position,
                                  SeparationStrength);
        }
        if (ChaseTargetStrength != 0.0f && !chase.empty()) {
            int nearest = NearestCandidate(self.position, self.object, chase);
            if (nearest >= 0) {
                const BoidCandidate& target = chase[static_cast<std::size_t>(nearest)];
                // Once the two collide the direction flips, and the member is pushed away as
                // strongly as it was drawn in.
                Host::Vector3 direction = Colliding(self, target, SeparationDistance)
                                              ? self.position - target.position
                                              : target.position - self.position;
                chaseRule = Rule(direction, ChaseTargetStrength);
            }
        }
        // Unlike a chase target, which acts at any distance, an obstacle matters only while the
        // nearest one collides.
        if (ObstacleAvoidanceStrength != 0.0f && !obstacles.empty()) {
            int nearest = NearestCandidate(self.position, self.object, obstacles);
            if (nearest >= 0 &&
                Colliding(self, obstacles[static_cast<std::size_t>(nearest)], SeparationDistance))
                avoidance = Rule(self.position - obstacles[static_cast<std::size_t>(nearest)].position,
                                 ObstacleAvoidanceStrength);
        }
        // The sum is not normalised again. Its length can reach the total of the five strengths,
        // 3.5 with the header's defaults.
        Host::Vector3 acceleration = alignment + cohesion + separation + chaseRule + avoidance;
        if (acceleration == Host::Vector3(0.0f)) acceleration = BoidRandom::PlanarVector();
        member->ApplyAccelerationCPU(acceleration);
    }
}

int BoidEmitter::PositionTextureSide(int count) {
    if (count < 1) count = 1;
    // Kept in 64 bits, because a count above 1,073,741,824 needs 2^31, which does not fit in an
    // int.
    long long pow2 = 1;
    while (pow2 < count)
        pow2 <<= 1;
    int side = static_cast<int>(std::sqrt(static_cast<double>(pow2)));
    // The rounded-down root can fall short. For 100 boids the power is 128 and the side 11, whose
    // 121 texels suffice; for 5 boids the power is 8 and the side 2, whose 4 texels do not, so it
    // grows to 3.
    while (static_cast<long long>(side) * side < count)
        ++side;
    return side;
}

} // namespace Halcyra::AI
