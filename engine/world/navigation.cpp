// The navigation mesh on Recast/Detour, and the agents on a Detour crowd.
//
// Sections: building a tile; the mesh; agents in the frame; the agent
// component.
#include "engine/world/navigation.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/world/physics_world.hpp"

namespace engine {

namespace {

constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxPath = 512;
// The crowd's step, in scaled seconds: fifteen steps a second at most.
constexpr float kCrowdStep = 1.0f / 15.0f;

// What the mesh is built from, read from the physics world at each build.
struct Geometry {
    std::vector<float> verts;  // ground surfaces, x y z
    std::vector<int> tris;
    std::vector<Bounds> obstacles;
    Bounds area{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    // Each ground's extent on x and z, and its height when it is level and
    // square to the axes (NaN otherwise).
    struct Ground {
        glm::vec2 min, max;
        float level;
    };
    std::vector<Ground> grounds;
};

Geometry gather(const PhysicsWorld* world) {
    Geometry g;
    if (!world) return g;
    for (Collider* c : world->colliders()) {
        if (c->shape() == ColliderShape::Ground) {
            auto& ground = static_cast<GroundCollider&>(*c);
            glm::mat4 m = ground.transform().worldMatrix();
            float x = ground.size().x * 0.5f, z = ground.size().y * 0.5f;
            const glm::vec3 corners[4] = {{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}};
            int base = static_cast<int>(g.verts.size() / 3);
            glm::vec3 lo(INFINITY), hi(-INFINITY);
            for (glm::vec3 corner : corners) {
                glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0f));
                g.verts.insert(g.verts.end(), {p.x, p.y, p.z});
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            g.area.min = glm::min(g.area.min, lo);
            g.area.max = glm::max(g.area.max, hi);
            // Level and square when every corner lies on the edges of its box.
            bool square = lo.y == hi.y;
            for (int i = 0; i < 4 && square; ++i) {
                const float* p = &g.verts[static_cast<size_t>(base + i) * 3];
                square = (p[0] == lo.x || p[0] == hi.x) && (p[2] == lo.z || p[2] == hi.z);
            }
            g.grounds.push_back({{lo.x, lo.z}, {hi.x, hi.z}, square ? lo.y : NAN});
            // Counter-clockwise seen from above, as Recast's walkable test wants.
            g.tris.insert(g.tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else if (c->navigationObstacle() && !c->isTrigger()) {
            Bounds b = c->bounds();
            // Down to the ground it stands on.
            b.min.y -= 0.5f;
            g.obstacles.push_back(b);
        }
    }
    return g;
}

}  // namespace

struct Navigation::Impl {
    rcContext context{false};
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    glm::vec3 origin{0.0f};
    float tileSide = 0;
    int tilesX = 0, tilesZ = 0;
    float minY = 0, maxY = 0;
    int rebuilt = 0;
    std::set<std::pair<int, int>> dirty;
    const PhysicsWorld* world = nullptr;  // what the tiles are built from
    std::vector<NavAgent*> agents;        // in the order they were enabled
    Log* log = nullptr;
    int capacity = 0;  // the crowd's room, doubled when a walker finds it full
    float crowdRadius = 0;
    // Scaled seconds since the crowd last stepped, and whether a walker
    // joined it or was sent elsewhere since.
    float sinceStep = 0;
    bool fresh = false;

    ~Impl() { release(); }
    void release() {
        if (crowd) dtFreeCrowd(crowd);
        if (query) dtFreeNavMeshQuery(query);
        if (mesh) dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        mesh = nullptr;
        releaseFields();
    }

    // ---- building a tile ----

    // The open field of a tile that lies wholly on one level ground and on no
    // other, before its obstacles are cut out: the same, cell for cell, for
    // every such tile of that ground's height, so it is rasterised and
    // filtered once and copied for the others (most of a town's ground).
    struct Field {
        float level;
        rcConfig cfg;  // what it was made with (its box aside)
        rcCompactHeightfield* chf;
        // The polygons of such a tile where no obstacle stands, made once too;
        // null until the first is made.
        rcPolyMesh* open = nullptr;
        bool fits(float l, const rcConfig& c) const {
            return level == l && cfg.width == c.width && cfg.height == c.height &&
                   cfg.cs == c.cs && cfg.ch == c.ch && cfg.bmin[1] == c.bmin[1] &&
                   cfg.bmax[1] == c.bmax[1] && cfg.walkableHeight == c.walkableHeight &&
                   cfg.walkableClimb == c.walkableClimb &&
                   cfg.walkableSlopeAngle == c.walkableSlopeAngle &&
                   cfg.walkableRadius == c.walkableRadius && cfg.tileSize == c.tileSize;
        }
    };
    std::vector<Field> fields;
    static constexpr size_t kFieldsKept = 4;
    static void release(Field& f) {
        rcFreeCompactHeightfield(f.chf);
        rcFreePolyMesh(f.open);
    }
    void releaseFields() {
        for (Field& f : fields) release(f);
        fields.clear();
    }
    // The height of the one ground that covers the box from `lo` to `hi`
    // (x and z), when it is level; NaN otherwise.
    static float coveredLevel(const Geometry& g, glm::vec3 lo, glm::vec3 hi) {
        float level = NAN;
        for (const Geometry::Ground& gr : g.grounds) {
            if (gr.max.x < lo.x || gr.min.x > hi.x || gr.max.y < lo.z || gr.min.y > hi.z) continue;
            if (!std::isnan(level)) return NAN;  // a second ground there
            if (gr.min.x > lo.x || gr.max.x < hi.x || gr.min.y > lo.z || gr.max.y < hi.z) return NAN;
            level = gr.level;
            if (std::isnan(level)) return NAN;
        }
        return level;
    }
    static bool copyField(const rcCompactHeightfield& from, rcCompactHeightfield& to,
                          const rcConfig& cfg) {
        const size_t ncells = static_cast<size_t>(from.width) * from.height;
        const size_t nspans = static_cast<size_t>(from.spanCount);
        to.cells = static_cast<rcCompactCell*>(rcAlloc(ncells * sizeof(rcCompactCell), RC_ALLOC_PERM));
        to.spans = static_cast<rcCompactSpan*>(rcAlloc(nspans * sizeof(rcCompactSpan), RC_ALLOC_PERM));
        to.areas = static_cast<unsigned char*>(rcAlloc(nspans, RC_ALLOC_PERM));
        if (!to.cells || !to.spans || !to.areas) return false;
        std::memcpy(to.cells, from.cells, ncells * sizeof(rcCompactCell));
        std::memcpy(to.spans, from.spans, nspans * sizeof(rcCompactSpan));
        std::memcpy(to.areas, from.areas, nspans);
        to.width = from.width;
        to.height = from.height;
        to.spanCount = from.spanCount;
        to.walkableHeight = from.walkableHeight;
        to.walkableClimb = from.walkableClimb;
        to.borderSize = from.borderSize;
        to.maxDistance = from.maxDistance;
        to.maxRegions = from.maxRegions;
        // Moved to the tile's box; its heights are the same.
        rcVcopy(to.bmin, from.bmin);
        rcVcopy(to.bmax, from.bmax);
        to.bmin[0] = cfg.bmin[0];
        to.bmin[2] = cfg.bmin[2];
        to.bmax[0] = cfg.bmax[0];
        to.bmax[2] = cfg.bmax[2];
        to.cs = from.cs;
        to.ch = from.ch;
        return true;
    }

    // Rasterises the ground under the tile's box into `chf`, or copies the
    // open field of its level when one was made for the same cells; `field`
    // is then that level's open field, null for a tile that shares none.
    bool openField(const Geometry& g, const rcConfig& cfg, rcCompactHeightfield& chf,
                   Field*& field) {
        field = nullptr;
        const glm::vec3 lo(cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]);
        const glm::vec3 hi(cfg.bmax[0], cfg.bmax[1], cfg.bmax[2]);
        const float level = coveredLevel(g, lo, hi);
        const bool shared = !std::isnan(level);
        if (shared)
            for (Field& f : fields)
                if (f.fits(level, cfg)) {
                    field = &f;
                    return copyField(*f.chf, chf, cfg);
                }
        rcHeightfield* solid = rcAllocHeightfield();
        const int nverts = static_cast<int>(g.verts.size() / 3);
        const int ntris = static_cast<int>(g.tris.size() / 3);
        std::vector<unsigned char> areas(ntris, 0);
        bool ok = solid && rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin,
                                               cfg.bmax, cfg.cs, cfg.ch);
        if (ok) {
            rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, g.verts.data(), nverts,
                                    g.tris.data(), ntris, areas.data());
            ok = rcRasterizeTriangles(&context, g.verts.data(), nverts, g.tris.data(), areas.data(),
                                      ntris, *solid, cfg.walkableClimb);
        }
        if (ok) {
            rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
            rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
            rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);
            ok = rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid,
                                           chf);
        }
        rcFreeHeightField(solid);
        if (ok && shared) {
            rcCompactHeightfield* kept = rcAllocCompactHeightfield();
            if (kept && copyField(chf, *kept, cfg)) {
                // A few levels at most: a ground that keeps moving up or
                // down does not pile up fields.
                if (fields.size() >= kFieldsKept) {
                    release(fields.front());
                    fields.erase(fields.begin());
                }
                fields.push_back({level, cfg, kept});
                field = &fields.back();
            } else
                rcFreeCompactHeightfield(kept);
        }
        return ok;
    }

    // Rasterises the ground under one tile, cuts the obstacles out, keeps the
    // agent's radius clear of them, and hands Detour the polygons.
    void buildTile(const NavMeshSettings& s, const Geometry& g, int tx, int tz) {
        mesh->removeTile(mesh->getTileRefAt(tx, tz, 0), nullptr, nullptr);
        ++rebuilt;
        rcConfig cfg{};
        cfg.cs = s.cellSize;
        cfg.ch = s.cellHeight;
        cfg.walkableSlopeAngle = s.agentMaxSlope;
        cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
        cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
        cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
        cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
        cfg.maxSimplificationError = 1.3f;
        cfg.minRegionArea = 8 * 8;
        cfg.mergeRegionArea = 20 * 20;
        cfg.maxVertsPerPoly = 6;
        cfg.tileSize = s.tileCells;
        cfg.borderSize = cfg.walkableRadius + 3;
        cfg.width = cfg.tileSize + cfg.borderSize * 2;
        cfg.height = cfg.tileSize + cfg.borderSize * 2;
        glm::vec3 lo = origin + glm::vec3(tx * tileSide, 0, tz * tileSide);
        glm::vec3 hi = lo + glm::vec3(tileSide, 0, tileSide);
        lo.x -= cfg.borderSize * cfg.cs;
        lo.z -= cfg.borderSize * cfg.cs;
        hi.x += cfg.borderSize * cfg.cs;
        hi.z += cfg.borderSize * cfg.cs;
        lo.y = minY;
        hi.y = maxY;
        rcVcopy(cfg.bmin, &lo.x);
        rcVcopy(cfg.bmax, &hi.x);

        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* contours = rcAllocContourSet();
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        auto done = [&] {
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(contours);
            rcFreePolyMesh(pmesh);
        };
        Field* field = nullptr;
        if (!chf || !contours || !pmesh || !openField(g, cfg, *chf, field)) return done();
        // Obstacles first, so that the erosion keeps the radius clear around them too.
        bool cut = false;
        for (const Bounds& b : g.obstacles) {
            if (b.max.x < lo.x || b.min.x > hi.x || b.max.z < lo.z || b.min.z > hi.z) continue;
            rcMarkBoxArea(&context, &b.min.x, &b.max.x, RC_NULL_AREA, *chf);
            cut = true;
        }
        // A shared open field with nothing cut out gives the same polygons
        // wherever it lies: those made for the first such tile, moved here.
        if (field && !cut && field->open) {
            addPolys(s, *field->open, true, cfg, tx, tz);
            return done();
        }
        if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *chf)) return done();
        if (!rcBuildLayerRegions(&context, *chf, cfg.borderSize, cfg.minRegionArea))
            return done();
        if (!rcBuildContours(&context, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
            return done();
        if (contours->nconts == 0) return done();
        if (!rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *pmesh)) return done();
        if (pmesh->npolys == 0 || pmesh->nverts >= 0xffff) return done();
        for (int i = 0; i < pmesh->npolys; ++i)
            pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
        addPolys(s, *pmesh, false, cfg, tx, tz);
        if (field && !cut && !field->open) {
            field->open = pmesh;
            pmesh = nullptr;
        }
        done();
    }

    // Hands Detour the polygons of tile (tx, tz), whose box is `cfg`'s; when
    // `moved`, they were made in another tile's box, and move to this one.
    void addPolys(const NavMeshSettings& s, const rcPolyMesh& pm, bool moved, const rcConfig& cfg,
                  int tx, int tz) {
        dtNavMeshCreateParams p{};
        p.verts = pm.verts;
        p.vertCount = pm.nverts;
        p.polys = pm.polys;
        p.polyAreas = pm.areas;
        p.polyFlags = pm.flags;
        p.polyCount = pm.npolys;
        p.nvp = pm.nvp;
        p.walkableHeight = s.agentHeight;
        p.walkableRadius = s.agentRadius;
        p.walkableClimb = s.agentMaxClimb;
        p.tileX = tx;
        p.tileY = tz;
        p.tileLayer = 0;
        rcVcopy(p.bmin, pm.bmin);
        rcVcopy(p.bmax, pm.bmax);
        if (moved) {
            // Within the border, as the contours are made.
            const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
            for (int i : {0, 2}) {
                p.bmin[i] = cfg.bmin[i] + pad;
                p.bmax[i] = cfg.bmax[i] - pad;
            }
        }
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        if (dtCreateNavMeshData(&p, &data, &size)) {
            if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr)))
                dtFree(data);
        }
    }

    // Whether tile (x, z) reaches into the box from `lo` to `hi` (x and z).
    bool tileMeets(int x, int z, glm::vec3 lo, glm::vec3 hi) const {
        const glm::vec3 t = origin + glm::vec3(x * tileSide, 0, z * tileSide);
        return !(t.x > hi.x || t.x + tileSide < lo.x || t.z > hi.z || t.z + tileSide < lo.z);
    }
    // Rebuilds the pending tiles that the box reaches, before a query there.
    void flush(const NavMeshSettings& s, glm::vec3 lo, glm::vec3 hi) {
        if (!mesh || dirty.empty()) return;
        std::optional<Geometry> g;
        for (auto it = dirty.begin(); it != dirty.end();) {
            if (!tileMeets(it->first, it->second, lo, hi)) {
                ++it;
                continue;
            }
            if (!g) g = gather(world);
            buildTile(s, *g, it->first, it->second);
            it = dirty.erase(it);
        }
    }
    // The pending tiles to make next, at most `count`: those nearest the
    // agents first, since an agent joins the crowd only once the tiles
    // around it are made (the rest of the ground can wait), in the set's
    // order between tiles as near.
    std::vector<std::pair<int, int>> nextTiles(int count) const {
        std::vector<std::pair<int, int>> out;
        if (static_cast<size_t>(count) >= dirty.size() || agents.empty()) {
            for (auto it = dirty.begin(); it != dirty.end() && count-- > 0; ++it) out.push_back(*it);
            return out;
        }
        std::vector<glm::vec2> at;
        at.reserve(agents.size());
        for (const NavAgent* a : agents) {
            const glm::vec3 p = a->transform().position();
            at.push_back({p.x, p.z});
        }
        std::vector<std::pair<float, std::pair<int, int>>> near;
        near.reserve(dirty.size());
        for (const auto& tile : dirty) {
            const glm::vec2 lo(origin.x + tile.first * tileSide, origin.z + tile.second * tileSide);
            const glm::vec2 hi = lo + glm::vec2(tileSide);
            float best = INFINITY;
            for (glm::vec2 p : at) {
                const glm::vec2 d = glm::max(glm::max(lo - p, p - hi), glm::vec2(0.0f));
                best = std::min(best, glm::dot(d, d));
            }
            near.push_back({best, tile});
        }
        std::partial_sort(near.begin(), near.begin() + count, near.end());
        for (int i = 0; i < count; ++i) out.push_back(near[static_cast<size_t>(i)].second);
        return out;
    }
    bool pendingAround(glm::vec3 p, float reach) const {
        for (auto [x, z] : dirty)
            if (tileMeets(x, z, p - glm::vec3(reach), p + glm::vec3(reach))) return true;
        return false;
    }
    void flushAround(const NavMeshSettings& s, glm::vec3 p, float reach) {
        flush(s, p - glm::vec3(reach), p + glm::vec3(reach));
    }

    std::optional<std::pair<dtPolyRef, glm::vec3>> nearest(glm::vec3 p, float reach) const {
        if (!query) return std::nullopt;
        const float extents[3] = {reach, std::max(reach, 4.0f), reach};
        dtPolyRef ref = 0;
        glm::vec3 at;
        if (dtStatusFailed(query->findNearestPoly(&p.x, extents, &filter, &ref, &at.x)) || !ref)
            return std::nullopt;
        return std::make_pair(ref, at);
    }

    // ---- agents ----

    dtCrowdAgentParams paramsOf(const NavAgent& a) const {
        dtCrowdAgentParams ap{};
        ap.radius = a.radius;
        ap.height = a.height;
        ap.maxAcceleration = a.acceleration;
        ap.maxSpeed = a.speed;
        ap.collisionQueryRange = a.radius * 8.0f;
        ap.pathOptimizationRange = a.radius * 30.0f;
        // No visibility shortcut every step (a ray cast per walker): the
        // corridor's corners are already pulled straight, and the topology
        // pass still mends a corridor that went round.
        ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        ap.obstacleAvoidanceType = 0;
        ap.separationWeight = 2.0f;
        return ap;
    }

    // Puts the agent on the mesh where it stands, and in the crowd while it
    // walks; an idle agent stays out of the crowd and costs nothing. False
    // when it cannot join yet (a tile around it still to be made, or not
    // placed on the mesh).
    bool join(NavAgent& a) {
        if (!crowd || a.slot_ >= 0) return a.slot_ >= 0;
        const glm::vec3 p = standing(a);
        if (!a.onMesh_ || p != a.placed_) {
            a.onMesh_ = false;
            // Not on a tile still to be made: it joins once the tile is made.
            if (pendingAround(p, 2.0f)) return false;
            auto near = nearest(p, 2.0f);
            if (!near) return refuse(a, "off the navigation mesh");
            place(a, near->second);
            a.onMesh_ = true;
        }
        if (!a.walking()) return true;
        dtCrowdAgentParams ap = paramsOf(a);
        a.slot_ = crowd->addAgent(&a.placed_.x, &ap);
        if (a.slot_ < 0 && grow()) a.slot_ = crowd->addAgent(&a.placed_.x, &ap);
        if (a.slot_ < 0) return refuse(a, "the crowd has no room");
        a.params_ = reglages(a);
        request(a);
        return true;
    }

    // Not tried again until it is moved or the mesh changes. An agent that
    // cannot walk where it was sent says so once, and reports no path.
    bool refuse(NavAgent& a, const char* why) {
        a.triedAt_ = rebuilt;
        a.triedFrom_ = a.transform().position();
        if (!a.walking()) return false;
        a.hasPath_ = false;
        if (!a.warned_ && log) {
            a.warned_ = true;
            log->warning(std::string("navigation: agent \"") + a.object().name() +
                         "\" cannot walk: " + why);
        }
        return false;
    }

    void leave(NavAgent& a) {
        if (crowd && a.slot_ >= 0) crowd->removeAgent(a.slot_);
        a.slot_ = -1;
    }

    // A crowd twice as large, with the walkers where they are, going where
    // they went.
    bool grow() {
        const int room = std::max(capacity * 2, 1);
        dtCrowd* bigger = dtAllocCrowd();
        if (!bigger || !bigger->init(room, crowdRadius, mesh)) {
            dtFreeCrowd(bigger);
            return false;
        }
        bigger->setObstacleAvoidanceParams(0, crowd->getObstacleAvoidanceParams(0));
        for (NavAgent* a : agents) {
            if (a->slot_ < 0) continue;
            const dtCrowdAgent* old = crowd->getAgent(a->slot_);
            dtCrowdAgentParams ap = paramsOf(*a);
            const int slot = bigger->addAgent(old->npos, &ap);
            if (slot >= 0 && old->targetState != DT_CROWDAGENT_TARGET_NONE) {
                bigger->requestMoveTarget(slot, old->targetRef, old->targetPos);
                dtVcopy(bigger->getEditableAgent(slot)->vel, old->vel);
            }
            a->slot_ = slot;
        }
        dtFreeCrowd(crowd);
        crowd = bigger;
        capacity = room;
        fresh = true;  // the bigger crowd finds their paths again
        return true;
    }

    void request(NavAgent& a) {
        auto near = nearest(a.destination_, 2.0f);
        if (!near || a.slot_ < 0) return;
        crowd->requestMoveTarget(a.slot_, near->first, &near->second.x);
        fresh = true;
        a.hasPath_ = true;
        a.arrived_ = false;
        a.remaining_ = INFINITY;
    }

    // Where the agent stands, and puts it at a world point, as its
    // transform's position() and setPosition() would (the same products).
    // Within a step the parent's world matrix is read once for the agents
    // under it, until an agent with children moves (it may be the parent, or
    // above it, of the next one).
    glm::vec3 standing(const NavAgent& a) {
        const glm::mat4* m = parentMatrix(a);
        const glm::vec3 local = a.transform().localPosition();
        return m ? glm::vec3(*m * glm::vec4(local, 1.0f)) : local;
    }
    void place(NavAgent& a, glm::vec3 p) {
        Transform& t = a.transform();
        const glm::mat4* m = parentMatrix(a);
        if (!m) {
            t.setLocalPosition(p);
            a.placed_ = p;
        } else {
            if (!parentInverted) {
                parentInverse = glm::inverse(*m);
                parentInverted = stepping;
            }
            t.setLocalPosition(glm::vec3(parentInverse * glm::vec4(p, 1.0f)));
            a.placed_ = glm::vec3(*m * glm::vec4(t.localPosition(), 1.0f));
        }
        if (a.object().childCount() > 0) readParent = nullptr;
    }
    const glm::mat4* parentMatrix(const NavAgent& a) {
        const Object* parent = a.object().parent();
        if (!parent) return nullptr;
        if (!stepping || parent != readParent) {
            readParent = stepping ? parent : nullptr;
            parentWorld = parent->transform().worldMatrix();
            parentInverted = false;
        }
        return &parentWorld;
    }
    bool stepping = false;  // within step(): the parent's reading holds
    const Object* readParent = nullptr;
    glm::mat4 parentWorld{1.0f}, parentInverse{1.0f};
    bool parentInverted = false;

    static glm::vec4 reglages(const NavAgent& a) {
        return {a.radius, a.height, a.acceleration, a.speed};
    }

    // The length of the agent's way to its destination, from the corners the
    // crowd found for it in this step: exact once its destination is among
    // them, and short by no more than the bends beyond them before.
    static float remaining(const dtCrowdAgent& ag, glm::vec3 target) {
        glm::vec3 prev(ag.npos[0], ag.npos[1], ag.npos[2]);
        float total = 0;
        for (int i = 0; i < ag.ncorners; ++i) {
            const glm::vec3 p(ag.cornerVerts[i * 3], ag.cornerVerts[i * 3 + 1],
                              ag.cornerVerts[i * 3 + 2]);
            total += glm::length(p - prev);
            prev = p;
        }
        return total + glm::length(target - prev);
    }

    // The crowd steps by the scaled time since its last step, once that
    // reaches kCrowdStep, or in the frame a walker joins it or is sent
    // elsewhere, so that the walker sets off and knows its distance left at
    // once. In the frames between, each walker goes on along the velocity of
    // the last step (its speed changes by little more than its acceleration
    // allows within a step), so that it moves every frame; its facing, its
    // distance left and its arrival are the step's.
    void step(float dt) {
        stepping = true;
        readParent = nullptr;
        for (NavAgent* a : agents) {
            if (a->slot_ < 0) {
                // Idle where it was put, or refused since the mesh last changed.
                const glm::vec3 p = standing(*a);
                if (a->onMesh_ && !a->walking() && p == a->placed_) continue;
                if (a->triedAt_ == rebuilt && p == a->triedFrom_) continue;
                join(*a);
                continue;
            }
            // Moved by code since the last frame: it goes there.
            if (standing(*a) != a->placed_) {
                leave(*a);
                join(*a);
                continue;
            }
            if (reglages(*a) != a->params_) {
                a->params_ = reglages(*a);
                dtCrowdAgentParams ap = paramsOf(*a);
                crowd->updateAgentParameters(a->slot_, &ap);
            }
        }
        sinceStep += std::max(dt, 0.0f);
        const bool stepped = sinceStep > 0 && (fresh || sinceStep >= kCrowdStep * 0.999f);
        if (stepped) {
            crowd->update(sinceStep, nullptr);
            sinceStep = 0;
            fresh = false;
        }
        for (NavAgent* a : agents) {
            if (a->slot_ < 0) continue;
            const dtCrowdAgent* ag = crowd->getAgent(a->slot_);
            glm::vec3 p(ag->npos[0], ag->npos[1], ag->npos[2]);
            glm::vec3 v(ag->vel[0], ag->vel[1], ag->vel[2]);
            if (!stepped) {
                place(*a, p + glm::vec3(v.x, 0, v.z) * sinceStep);
                continue;
            }
            a->velocity_ = v;
            place(*a, p);
            glm::vec3 flat(v.x, 0, v.z);
            if (glm::length(flat) > 1e-3f) a->transform().lookAt(a->transform().position() + flat);
            if (!a->hasPath_ || a->arrived_) continue;
            a->remaining_ = remaining(*ag, a->destination_);
            if (a->remaining_ <= std::max(a->stoppingDistance, 0.1f)) {
                a->arrived_ = true;
                a->velocity_ = glm::vec3(0.0f);
                // Arrived, it waits out of the crowd.
                leave(*a);
            }
        }
        stepping = false;
        readParent = nullptr;
    }
};

// ---- the mesh ----

Navigation::Navigation() : impl_(std::make_unique<Impl>()) {}
// The scene's objects go before its systems, without callbacks: the agents
// listed here may be gone already.
Navigation::~Navigation() = default;

Navigation& Navigation::of(Scene& scene) {
    if (Navigation* n = scene.system<Navigation>()) return *n;
    return scene.addSystem<Navigation>();
}

Navigation* Navigation::find(const Scene& scene) {
    return scene.system<Navigation>();
}

bool Navigation::build(Scene& scene) {
    if (!layOut(scene)) return false;
    Impl& m = *impl_;
    Geometry g = gather(m.world);
    for (int z = 0; z < m.tilesZ; ++z)
        for (int x = 0; x < m.tilesX; ++x) m.buildTile(settings, g, x, z);
    m.dirty.clear();
    for (NavAgent* a : m.agents) m.join(*a);
    return true;
}

bool Navigation::beginBuild(Scene& scene) {
    if (!layOut(scene)) return false;
    for (NavAgent* a : impl_->agents) impl_->join(*a);
    return true;
}

bool Navigation::layOut(Scene& scene) {
    Impl& m = *impl_;
    if (PhysicsWorld* world = PhysicsWorld::find(scene)) world->refresh();
    for (NavAgent* a : m.agents) {
        a->slot_ = -1;
        a->onMesh_ = false;
    }
    m.release();
    m.dirty.clear();
    m.rebuilt = 0;
    m.world = PhysicsWorld::find(scene);
    Geometry g = gather(m.world);
    if (g.tris.empty()) {
        scene.log().error("navigation mesh not built: no live ground");
        return false;
    }
    m.origin = g.area.min;
    m.minY = g.area.min.y - 1.0f;
    m.maxY = g.area.max.y + settings.agentHeight + 1.0f;
    m.tileSide = settings.tileCells * settings.cellSize;
    m.tilesX = std::max(1, static_cast<int>(std::ceil((g.area.max.x - g.area.min.x) / m.tileSide)));
    m.tilesZ = std::max(1, static_cast<int>(std::ceil((g.area.max.z - g.area.min.z) / m.tileSide)));
    int tileBits = 1;
    while ((1 << tileBits) < m.tilesX * m.tilesZ) ++tileBits;
    tileBits = std::min(tileBits, 14);
    dtNavMeshParams params{};
    rcVcopy(params.orig, &m.origin.x);
    params.tileWidth = m.tileSide;
    params.tileHeight = m.tileSide;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    m.mesh = dtAllocNavMesh();
    m.query = dtAllocNavMeshQuery();
    if (dtStatusFailed(m.mesh->init(&params)) || dtStatusFailed(m.query->init(m.mesh, 4096))) {
        m.release();
        scene.log().error("navigation mesh not built: Detour refused its parameters");
        return false;
    }
    // Every tile waits to be made: build() makes them at once, beginBuild()
    // over the frames that follow.
    for (int z = 0; z < m.tilesZ; ++z)
        for (int x = 0; x < m.tilesX; ++x) m.dirty.insert({x, z});
    m.log = &scene.log();
    // Room for the agents there are; it doubles whenever one more finds it full.
    m.capacity = std::max({settings.maxAgents, static_cast<int>(m.agents.size()), 1});
    m.crowdRadius = std::max(settings.agentRadius * 4.0f, 2.0f);
    m.crowd = dtAllocCrowd();
    m.crowd->init(m.capacity, m.crowdRadius, m.mesh);
    m.sinceStep = 0;
    m.fresh = false;
    // Agents steer round each other by sampling velocities: eleven samples in
    // one pass (five directions on two rings) rather than Detour's five passes
    // of fifteen, which cost a town of walkers most of its frame.
    dtObstacleAvoidanceParams avoid = *m.crowd->getObstacleAvoidanceParams(0);
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    m.crowd->setObstacleAvoidanceParams(0, &avoid);
    return true;
}

bool Navigation::built() const {
    return impl_->mesh != nullptr;
}
int Navigation::tilesRebuilt() const {
    return impl_->rebuilt;
}
int Navigation::tilesPending() const {
    return static_cast<int>(impl_->dirty.size());
}
bool Navigation::ready(glm::vec3 point, float reach) const {
    return !impl_->pendingAround(point, reach);
}

void Navigation::obstacleChanged(const Bounds& b) {
    Impl& m = *impl_;
    if (!m.mesh) return;
    // The tiles the bounds reach, with the clearance and Recast's border.
    float pad = settings.agentRadius +
                (std::ceil(settings.agentRadius / settings.cellSize) + 3) * settings.cellSize;
    int x0 = static_cast<int>(std::floor((b.min.x - pad - m.origin.x) / m.tileSide));
    int x1 = static_cast<int>(std::floor((b.max.x + pad - m.origin.x) / m.tileSide));
    int z0 = static_cast<int>(std::floor((b.min.z - pad - m.origin.z) / m.tileSide));
    int z1 = static_cast<int>(std::floor((b.max.z + pad - m.origin.z) / m.tileSide));
    for (int z = std::max(z0, 0); z <= std::min(z1, m.tilesZ - 1); ++z)
        for (int x = std::max(x0, 0); x <= std::min(x1, m.tilesX - 1); ++x) m.dirty.insert({x, z});
}

std::optional<glm::vec3> Navigation::nearestPoint(glm::vec3 p, float reach) const {
    impl_->flushAround(settings, p, reach);
    auto n = impl_->nearest(p, reach);
    if (!n) return std::nullopt;
    return n->second;
}

std::vector<glm::vec3> Navigation::findPath(glm::vec3 from, glm::vec3 to) const {
    std::vector<glm::vec3> out;
    // A path may go anywhere: every pending tile first.
    impl_->flush(settings, glm::vec3(-INFINITY), glm::vec3(INFINITY));
    auto a = impl_->nearest(from, 2.0f);
    auto b = impl_->nearest(to, 2.0f);
    if (!a || !b) return out;
    dtPolyRef path[kMaxPath];
    int n = 0;
    impl_->query->findPath(a->first, b->first, &a->second.x, &b->second.x, &impl_->filter, path, &n,
                           kMaxPath);
    if (n == 0) return out;
    std::vector<float> straight(kMaxPath * 3);
    int count = 0;
    impl_->query->findStraightPath(&a->second.x, &b->second.x, path, n, straight.data(), nullptr,
                                   nullptr, &count, kMaxPath);
    for (int i = 0; i < count; ++i)
        out.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return out;
}

void Navigation::add(NavAgent& agent) {
    auto& list = impl_->agents;
    if (std::find(list.begin(), list.end(), &agent) == list.end()) list.push_back(&agent);
    impl_->join(agent);
}

void Navigation::remove(NavAgent& agent) {
    auto& list = impl_->agents;
    impl_->leave(agent);
    list.erase(std::remove(list.begin(), list.end(), &agent), list.end());
}

// ---- agents in the frame ----

void Navigation::beginFrame(Scene& scene) {
    Impl& m = *impl_;
    if (!m.mesh) return;
    // Obstacles placed, hidden or moved since the last frame mark their tiles.
    if (PhysicsWorld* world = PhysicsWorld::find(scene)) world->refresh();
    if (!m.dirty.empty()) {
        Geometry g = gather(m.world);
        int budget = settings.tilesPerFrame > 0 ? settings.tilesPerFrame : INT_MAX;
        const auto debut = std::chrono::steady_clock::now();
        const auto limite = std::chrono::duration<double, std::milli>(settings.frameBudgetMs);
        for (std::pair<int, int> tile : m.nextTiles(budget)) {
            m.buildTile(settings, g, tile.first, tile.second);
            m.dirty.erase(tile);
            if (settings.frameBudgetMs > 0 && std::chrono::steady_clock::now() - debut >= limite)
                break;
        }
    }
    m.step(static_cast<float>(scene.clock().deltaTime()));
}

// ---- the agent component ----

void NavAgent::onEnable() {
    Navigation::of(scene()).add(*this);
}

void NavAgent::onDisable() {
    if (Navigation* n = Navigation::find(scene())) n->remove(*this);
    velocity_ = glm::vec3(0.0f);
}

bool NavAgent::setDestination(glm::vec3 target) {
    Navigation* nav = Navigation::find(scene());
    if (!nav || !nav->built() || !isActiveAndEnabled()) return false;
    nav->impl_->flushAround(nav->settings, target, 2.0f);
    auto near = nav->impl_->nearest(target, 2.0f);
    if (!near) return false;
    destination_ = near->second;
    wantsDestination_ = true;
    hasPath_ = true;
    arrived_ = false;
    remaining_ = INFINITY;
    triedAt_ = -1;
    // Out of the crowd, it joins at the navigation's next step.
    if (slot_ >= 0) nav->impl_->request(*this);
    return true;
}

void NavAgent::resetPath() {
    wantsDestination_ = false;
    hasPath_ = false;
    arrived_ = false;
    remaining_ = INFINITY;
    // It stands where it is, out of the crowd.
    if (Navigation* nav = Navigation::find(scene())) nav->impl_->leave(*this);
}

}  // namespace engine
