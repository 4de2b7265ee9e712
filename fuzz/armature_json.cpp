// Fuzz target for the armature reader: any bytes give a whole armature file or a reason, never a
// crash; every track it accepts ascends and samples anywhere, inside and outside its frames.
#include "engine/armature/ArmatureData.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Feeds raw bytes to the armature parser and aborts when the result breaks a rule that users of
// the data rely on. A rejection must carry a reason; an accepted file has its bone order, track
// bones and key frames checked, and then each track is sampled.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto file =
        engine::parseArmatureFile(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    if (!file) {
        if (error.empty()) {
            std::fprintf(stderr, "armature reader: rejected without a reason\n");
            std::abort();
        }
        return 0;
    }
    for (auto& arm : file->armatures) {
        // A parent index must be below the bone's own: bone 2 may name 0 or 1, and bone 0 only a
        // negative index.
        for (size_t i = 0; i < arm->bones.size(); ++i)
            if (arm->bones[i].parent >= int(i)) {
                std::fprintf(stderr, "armature reader: a bone whose parent is not listed before it\n");
                std::abort();
            }
        for (auto& m : arm->movements)
            for (auto& [bone, track] : m.tracks) {
                if (bone < 0 || size_t(bone) >= arm->bones.size() || track.empty()) {
                    std::fprintf(stderr, "armature reader: a track of no bone or without key frames\n");
                    std::abort();
                }
                // Equal frames fail too, as the order must be strict.
                for (size_t k = 1; k < track.size(); ++k)
                    if (!(track[k].frame > track[k - 1].frame)) {
                        std::fprintf(stderr, "armature reader: key frames that do not ascend\n");
                        std::abort();
                    }
                // For a duration of 30 this samples -1, 0, 10, 15, 30 and 31; results are dropped,
                // since only completing the call matters.
                for (float f : {-1.0f, 0.0f, m.duration / 3, m.duration / 2, m.duration, m.duration + 1})
                    (void)engine::sampleTrack(track, f);
            }
    }
    return 0;
}
