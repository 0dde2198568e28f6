/*
 * Compares downward sphere casts on a triangle mesh made through the engine's physics with the
 * same sweeps made straight on Bullet. BuildMesh generates one terrain with walls, which goes both
 * to a mesh collider and to DirectMesh, and Origins supplies the shared starting points.
 * RunMeshSweepCase first runs the casts once untimed to compare the answers, then times whole
 * rounds of them, swapping which side goes first, and prints the results.
 */
#include "bench/movement/MeshSweepCase.h"

#include "bench/common/Samples.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/assets/Mesh.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

#include <btBulletCollisionCommon.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace bench_course {

namespace {

using engine::Quaternion;
using engine::Vector3;
using Clock = std::chrono::steady_clock;

constexpr int kCells = 32; // 32 x 32 unit cells of terrain: 2,048 triangles
constexpr int kWalls = 8;
// The same size as the baseline's ground sweep sphere, 0.95 of a 0.5 radius.
constexpr float kProbeRadius = 0.475f;
constexpr float kCastDistance = 15.0f;
constexpr int kLayer = 22;

// Stays within 0.3 of zero, so origins at height 3 start well clear of the terrain, though not of
// the walls, which reach up to 4.
float TerrainHeight(float x, float z) {
    return 0.3f * std::sin(x / 3.0f) * std::cos(z / 4.0f);
}

// The terrain's vertices and triangles (corners clockwise seen from above), then the walls:
// 4 high, 6 long, each turned 30 degrees more than the last about up.
void BuildMesh(std::vector<Vector3>& vertices, std::vector<int>& triangles) {
    for (int z = 0; z <= kCells; ++z) {
        for (int x = 0; x <= kCells; ++x) {
            vertices.emplace_back(static_cast<float>(x), TerrainHeight(x, z),
                                  static_cast<float>(z));
        }
    }
    const auto at = [](int x, int z) {
        // Must match the order the vertices were added in: rows of 33 along x, so at(1, 1) is 34.
        return z * (kCells + 1) + x;
    };
    for (int z = 0; z < kCells; ++z) {
        for (int x = 0; x < kCells; ++x) {
            triangles.insert(triangles.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z),
                                               at(x + 1, z + 1), at(x + 1, z)});
        }
    }
    for (int i = 0; i < kWalls; ++i) {
        // Two rows of four walls, 8 apart in x and 16 in z. The foot lies at -0.5, below the
        // terrain's lowest point, so no gap opens under a wall.
        const Vector3 foot(4.0f + static_cast<float>(i % 4) * 8.0f, -0.5f,
                           8.0f + static_cast<float>(i / 4) * 16.0f);
        // Half the wall's length, as it runs both ways from the foot.
        const Vector3 along =
            Quaternion::AngleAxis(30.0f * static_cast<float>(i + 1), Vector3::up) *
            Vector3(3.0f, 0.0f, 0.0f);
        const Vector3 top(0, 4.5f, 0);
        // Has to be read before the corners are added, since the wall's triangles count from it.
        const int first = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(),
                        {foot - along, foot + along, foot + along + top, foot - along + top});
        triangles.insert(triangles.end(),
                         {first, first + 1, first + 2, first, first + 2, first + 3});
    }
}

// Cast origins on a lattice over the terrain, 3 above it: some run close beside the walls.
std::vector<Vector3> Origins(int casts) {
    std::vector<Vector3> origins;
    // The smallest square that holds all the casts: 1,000 give a side of 32 and a step of 30 / 32,
    // about 0.94, which keeps the origins between 1 and 31, off the terrain's rim.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(casts))));
    const float step = (static_cast<float>(kCells) - 2.0f) / static_cast<float>(side);
    for (int i = 0; i < casts; ++i) {
        origins.emplace_back(1.0f + step * static_cast<float>(i % side), 3.0f,
                             1.0f + step * static_cast<float>(i / side));
    }
    return origins;
}

// The same triangles as a bare Bullet mesh, alone in its own world, so its sweeps need no layer
// filter.
struct DirectMesh {
    // Bullet's index and vertex array points into these two vectors rather than copying them, so
    // they must neither be resized nor destroyed while the shape is in use.
    std::vector<float> vertices;
    std::vector<int> indices;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    btCollisionObject object;
    btSphereShape probe{kProbeRadius};

    DirectMesh(const std::vector<Vector3>& v, const std::vector<int>& t) : indices(t) {
        for (const Vector3& p : v) {
            vertices.insert(vertices.end(), {p.x, p.y, p.z});
        }
        // Built only once the vertices are all in, because a growing vector would move its data.
        // The strides are three ints per triangle and three floats per vertex.
        arrays = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(v.size()), vertices.data(), static_cast<int>(3 * sizeof(float)));
        // Builds the bounding volume tree here, outside the timed rounds; true asks for its
        // compressed, quantized form.
        shape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
        object.setCollisionShape(shape.get());
        world.addCollisionObject(&object);
    }
    bool Cast(const Vector3& origin, float& distance) {
        const btVector3 from(origin.x, origin.y, origin.z);
        const btVector3 to = from - btVector3(0, kCastDistance, 0);
        btCollisionWorld::ClosestConvexResultCallback result(from, to);
        world.convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), result);
        // Bullet reports the fraction of the path covered. Above ground at height 0 the sphere's
        // center drops from 3 to 0.475, so a fraction of about 0.168 gives 2.525. A miss leaves
        // the fraction at 1 and the distance at 15, so callers must go by the return value.
        distance = result.m_closestHitFraction * kCastDistance;
        return result.hasHit();
    }
};

} // namespace

// Both arguments should be positive, since the printed figures are divided by them.
void RunMeshSweepCase(int casts, int rounds) {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    BuildMesh(vertices, triangles);
    engine::ObjectPtr<engine::Mesh> mesh = engine::Object::CreateAsset<engine::Mesh>();
    mesh->vertices = vertices;
    mesh->triangles = triangles;
    engine::ObjectPtr<engine::GameObject> go = engine::GameObject::Create("MeshTerrain");
    go->SetLayer(kLayer);
    go->AddComponent<physics::MeshCollider>()->SetMesh(mesh);
    DirectMesh direct(vertices, triangles);
    const std::vector<Vector3> origins = Origins(casts);
    // A mask has one bit per layer, so this one lets the casts see the terrain's layer and no
    // other.
    const engine::LayerMask mask(1u << kLayer);

    // What each side answers, once: the counts of hits and the largest difference where both hit.
    int productHits = 0, directHits = 0, bothHit = 0;
    float largestDifference = 0.0f;
    for (const Vector3& origin : origins) {
        physics::RaycastHit hit;
        float directDistance = 0.0f;
        const bool product = physics::Physics::SphereCast(origin, kProbeRadius, Vector3::down, hit,
                                                          kCastDistance, mask);
        const bool bullet = direct.Cast(origin, directDistance);
        productHits += product;
        directHits += bullet;
        // Distances are compared only where both sides hit, as a miss has none worth comparing;
        // disagreements about hitting show up as differing counts.
        if (product && bullet) {
            ++bothHit;
            largestDifference =
                std::fmax(largestDifference, std::fabs(hit.distance - directDistance));
        }
    }

    benchstats::Samples productTimes, directTimes;
    // The answers are summed so that neither side's casts can be left out.
    double productSum = 0.0, directSum = 0.0;
    productTimes.micros.reserve(static_cast<std::size_t>(rounds));
    directTimes.micros.reserve(static_cast<std::size_t>(rounds));
    for (int round = 0; round < rounds; ++round) {
        const bool productFirst = round % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            const Clock::time_point start = Clock::now();
            // In even rounds side 0 is the product; in odd rounds the test is false for side 0 and
            // true for side 1, so Bullet goes first. Neither side keeps the advantage of a warmer
            // cache.
            if ((side == 0) == productFirst) {
                for (const Vector3& origin : origins) {
                    physics::RaycastHit hit;
                    if (physics::Physics::SphereCast(origin, kProbeRadius, Vector3::down, hit,
                                                     kCastDistance, mask)) {
                        productSum += hit.distance;
                    }
                }
                // One sample covers a whole round of casts, as a single cast is too short to time
                // well; the report divides by the number of casts.
                productTimes.Add(Clock::now() - start);
            } else {
                for (const Vector3& origin : origins) {
                    float distance = 0.0f;
                    if (direct.Cast(origin, distance)) {
                        directSum += distance;
                    }
                }
                directTimes.Add(Clock::now() - start);
            }
        }
    }
    // Takes the terrain out of the engine's scene, so whatever the caller builds next does not
    // share it.
    engine::Object::DestroyImmediate(go.Get());
    std::printf("mesh sweeps: %d casts over %zu triangles, %d rounds\n", casts,
                triangles.size() / 3, rounds);
    std::printf("mesh      product mean %8.1f us  median %8.1f us  (%.2f us/cast)\n",
                productTimes.Mean(), productTimes.Median(), productTimes.Median() / casts);
    std::printf("mesh      bullet  mean %8.1f us  median %8.1f us  (%.2f us/cast)\n",
                directTimes.Mean(), directTimes.Median(), directTimes.Median() / casts);
    // The hit counts come from the single untimed pass. The sums are divided by the rounds, giving
    // the total distance of one round for either side, which should be close to each other if the
    // answers agree.
    std::printf("mesh      ratio (medians) %.3f   hits %d (product) %d (bullet); largest "
                "difference %.5f where both hit (%d); distances summed %.1f / %.1f\n",
                productTimes.Median() / directTimes.Median(), productHits, directHits,
                largestDifference, bothHit, productSum / rounds, directSum / rounds);
}

} // namespace bench_course
