// Feeds arbitrary bytes to the headless tracer: the first six choose the three slider positions,
// the rest is read as the field-map picture exactly as bahnwender-trace reads --field-map. Whatever
// loads is traced with the command's step limit. Beyond the sanitizers' reports it checks that a
// refused picture is explained and that every run ends as the command expects.

#include "FieldMapPicture.h"
#include "ImageFieldMap.h"
#include "RayTracer.h"
#include "TraceCommand.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t kPositionBytes = 6;
constexpr int kMaxField = 9000;
constexpr int kMaxSpread = 300;
constexpr int kMaxDivergence = 100;

int positionFrom(const std::uint8_t* bytes, int max)
{
    return (bytes[0] | (bytes[1] << 8)) % (max + 1);
}

// Counts the steps of every ray without keeping its points, and checks each ray as it ends: it has
// left the area, or the step limit stopped it.
class RayEndCheck final : public sim::DrawingTarget
{
public:
    void Refresh() override { rays_ = 0; }
    void SetPen(int, sim::TColor) override {}
    void MoveTo(int x, int y) override
    {
        checkFinishedRay();
        ++rays_;
        steps_ = 0;
        endX_ = x;
        endY_ = y;
    }
    void LineTo(int x, int y) override
    {
        ++steps_;
        endX_ = x;
        endY_ = y;
    }

    /// Checks the last ray and that there were five.
    void finish() const
    {
        checkFinishedRay();
        if (rays_ != sim::kRayCount)
            std::abort();
    }

private:
    void checkFinishedRay() const
    {
        if (rays_ == 0)
            return;
        const bool left = endX_ < 1 || endX_ > sim::kAreaWidth || endY_ < 1 || endY_ > sim::kAreaHeight;
        if (steps_ < 1 || steps_ > kTraceStepLimit || (!left && steps_ != kTraceStepLimit))
            std::abort();
    }

    int rays_ = 0;
    long steps_ = 0;
    int endX_ = 0;
    int endY_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv); // for the picture format plugins, as in the command
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kPositionBytes)
        return 0;
    const sim::SliderPositions positions{positionFrom(data, kMaxField), positionFrom(data + 2, kMaxSpread),
                                         positionFrom(data + 4, kMaxDivergence)};
    const QByteArray pictureBytes(reinterpret_cast<const char*>(data + kPositionBytes),
                                  qsizetype(size - kPositionBytes));

    QString problem;
    const auto picture = readFieldMapPicture(pictureBytes, problem);
    if (!picture) {
        if (problem.isEmpty())
            std::abort();
        return 0;
    }
    if (picture->width() != sim::kAreaWidth || picture->height() != sim::kAreaHeight)
        std::abort();

    const sim::PixelFieldMap fieldMap = fieldMapFromImage(*picture);
    RayEndCheck target;
    sim::TraceQuantities quantities;
    sim::TraceRays(positions, target, fieldMap, quantities, kTraceStepLimit);
    target.finish();
    return 0;
}
