#include "picture/picture_refusal.h"

#include "sim/limits.h"

namespace picture {

namespace {

struct ReasonName {
    RefusalReason reason;
    const char* code;
};

// The page's codes, which it words itself.
const ReasonName reasonNames[] = {
    {RefusalReason::notAPicture, "not-a-picture"},
    {RefusalReason::tooManyBytes, "too-many-bytes"},
    {RefusalReason::tooLarge, "too-large"},
    {RefusalReason::unsupportedJpeg, "unsupported-jpeg"},
    {RefusalReason::cutShort, "cut-short"},
    {RefusalReason::inflatesPastSize, "inflates-past-size"},
    {RefusalReason::notPng, "not-png"},
    {RefusalReason::damaged, "damaged"},
};

struct JpegKindName {
    JpegKind kind;
    const char* code;
    const char* words;
};

const JpegKindName jpegKindNames[] = {
    {JpegKind::arithmetic, "arithmetic", "an arithmetic-coded JPEG"},
    {JpegKind::lossless, "lossless", "a lossless JPEG"},
    {JpegKind::hierarchical, "hierarchical", "a hierarchical JPEG"},
};

const JpegKindName& kindName(JpegKind kind) {
    for (const JpegKindName& name : jpegKindNames) {
        if (name.kind == kind) return name;
    }
    return jpegKindNames[0];
}

const char* reasonCode(RefusalReason reason) {
    for (const ReasonName& name : reasonNames) {
        if (name.reason == reason) return name.code;
    }
    return "";
}

const char* mayHave(PictureUse use) {
    return use == PictureUse::icon ? " an icon may have" : " a background may have";
}

std::string sizeWords(int64_t width, int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string pixelLimitWords(PictureUse use) {
    if (use == PictureUse::icon) return "wider or higher than the " + sizeWords(sim::largestIconSide, sim::largestIconSide);
    return "more than the " + std::to_string(sim::largestBackgroundPixels) + " (" +
           sizeWords(sim::largestScreenSide, sim::largestScreenSide) + ")";
}

}  // namespace

PictureRefusal refusal(RefusalReason reason, PictureUse use) {
    return {.reason = reason, .use = use};
}

PictureRefusal tooManyBytes(uint64_t bytes, PictureUse use) {
    return {.reason = RefusalReason::tooManyBytes, .use = use, .bytes = bytes};
}

PictureRefusal tooLarge(int64_t width, int64_t height, PictureUse use) {
    return {.reason = RefusalReason::tooLarge, .use = use, .width = width, .height = height};
}

PictureRefusal unsupportedJpeg(JpegKind kind, PictureUse use) {
    return {.reason = RefusalReason::unsupportedJpeg, .use = use, .jpegKind = kind};
}

size_t largestPictureBytes(PictureUse use) {
    return use == PictureUse::icon ? sim::largestIconBytes : sim::largestBackgroundBytes;
}

std::string refusalWords(const PictureRefusal& refusal, const std::string& subject) {
    switch (refusal.reason) {
        case RefusalReason::none:
            return subject + " is taken";
        case RefusalReason::notAPicture:
            return subject + " is not a PNG or JPEG picture";
        case RefusalReason::tooManyBytes:
            return subject + " is " + std::to_string(refusal.bytes) + " bytes, more than the " +
                   std::to_string(largestPictureBytes(refusal.use)) + mayHave(refusal.use);
        case RefusalReason::tooLarge:
            return subject + " is " + sizeWords(refusal.width, refusal.height) + " pixels, " +
                   pixelLimitWords(refusal.use) + mayHave(refusal.use);
        case RefusalReason::unsupportedJpeg:
            return subject + " is " + kindName(refusal.jpegKind).words +
                   ", a kind the decoder does not read (save it as a baseline or progressive JPEG, or as PNG)";
        case RefusalReason::cutShort:
            return subject + " is cut short: the file ends before its picture does";
        case RefusalReason::inflatesPastSize:
            return subject + " is a PNG whose data inflates past its declared size";
        case RefusalReason::notPng:
            return subject + " is not a PNG picture, and icons are PNG alone";
        case RefusalReason::damaged:
            return subject + " is damaged: its picture data cannot be decoded";
    }
    return subject;
}

std::string refusalJson(const PictureRefusal& refusal) {
    std::string json = std::string("{\"reason\":\"") + reasonCode(refusal.reason) + "\"";
    if (refusal.reason == RefusalReason::tooManyBytes) json += ",\"bytes\":" + std::to_string(refusal.bytes);
    if (refusal.reason == RefusalReason::tooLarge) {
        json += ",\"width\":" + std::to_string(refusal.width) + ",\"height\":" + std::to_string(refusal.height);
    }
    if (refusal.reason == RefusalReason::unsupportedJpeg) {
        json += std::string(",\"kind\":\"") + kindName(refusal.jpegKind).code + "\"";
    }
    return json + "}";
}

}  // namespace picture
