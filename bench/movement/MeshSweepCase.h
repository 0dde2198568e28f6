// The character benchmark's mesh case: the ground probe's sphere cast (radius 0.475, 15 down)
// made over a triangle-mesh terrain with walls turned 30 degrees standing on it, through the
// product's physics queries and through Bullet's sweep against the same triangles, paired and
// interleaved in rounds. Runs before the course is built, so each side's world holds the mesh
// alone.
#pragma once

namespace bench_course {

// Runs `rounds` rounds of `casts` casts on each side and prints the medians, their ratio and
// how far the two sides' answers differ.
void RunMeshSweepCase(int casts, int rounds);

} // namespace bench_course
