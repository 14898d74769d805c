// Why a picture file is not taken, as the runner says it in English and as
// the page receives it in JSON to say it in its own words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace picture {

// What the picture is for: each has its own limits (sim/limits.h).
enum class PictureUse { icon, background };

enum class RefusalReason {
    none,
    notAPicture,       // neither PNG nor JPEG
    tooManyBytes,      // the file is larger than its use allows (bytes)
    tooLarge,          // it declares more pixels than its use allows (width, height)
    unsupportedJpeg,   // a kind of JPEG the decoder does not read (jpegKind)
    cutShort,          // the file ends before its picture does
    inflatesPastSize,  // a PNG whose data inflates past its declared size
    notPng,            // an icon that is not a PNG
    damaged,
};

enum class JpegKind { arithmetic, lossless, hierarchical };

struct PictureRefusal {
    RefusalReason reason = RefusalReason::none;
    PictureUse use = PictureUse::background;
    uint64_t bytes = 0;
    int64_t width = 0;
    int64_t height = 0;
    JpegKind jpegKind = JpegKind::arithmetic;

    bool refused() const { return reason != RefusalReason::none; }
};

PictureRefusal refusal(RefusalReason reason, PictureUse use);
PictureRefusal tooManyBytes(uint64_t bytes, PictureUse use);
PictureRefusal tooLarge(int64_t width, int64_t height, PictureUse use);
PictureRefusal unsupportedJpeg(JpegKind kind, PictureUse use);

// The most bytes a file of that use may have.
size_t largestPictureBytes(PictureUse use);

// "SUBJECT is 23170 x 23170 pixels, more than the 67108864 (8192 x 8192) a
// background may have": the subject (a file's name, or "it") and why, ASCII.
std::string refusalWords(const PictureRefusal& refusal, const std::string& subject);
// {"reason":"too-large","width":23170,"height":23170} and the like.
std::string refusalJson(const PictureRefusal& refusal);

}  // namespace picture
