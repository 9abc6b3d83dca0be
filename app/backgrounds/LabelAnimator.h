#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace dispatch {
class DisplayLink;
}
namespace ui {
class Label;
}

namespace vayuna {

/// The kind of weather value a counting label shows, which decides its text.
enum class LabelType { mainTemperature, feelsLike, minTemp, maxTemp, humidity };

/// Counts the number in a label from a start to an end value over a duration, slowing towards the end
/// (ease-out, 1 - (1 - p)²), one step per screen frame. The end value is shown by a final step a twelfth
/// of the duration after the end, which also stops the frames. A duration of 0 or less is finished at
/// once: the end value shows and no frame runs. Holds the label weakly; its frames hold it until the final
/// step, so a caller need not keep it. Main thread only.
class LabelAnimator : public std::enable_shared_from_this<LabelAnimator> {
public:
    /// Starts counting from `startDate` (process-clock seconds; the count runs from then on).
    static std::shared_ptr<LabelAnimator> create(const std::shared_ptr<ui::Label>& label, std::intptr_t startValue,
                                                 std::intptr_t endValue, double duration, double startDate,
                                                 LabelType labelType);
    /// Starts counting now.
    static std::shared_ptr<LabelAnimator> create(const std::shared_ptr<ui::Label>& label, std::intptr_t startValue,
                                                 std::intptr_t endValue, double duration, LabelType labelType);
    ~LabelAnimator();

    /// The frame's step.
    void handleUpdate();
    /// The label's text for the number text `number`.
    std::string formattedText(const std::string& number) const;
    /// Whether the frames have stopped.
    bool isFinished() const { return displayLink_ == nullptr; }

    std::intptr_t startValue() const { return startValue_; }
    std::intptr_t endValue() const { return endValue_; }
    double animationDuration() const { return duration_; }
    double animationStartDate() const { return startDate_; }
    LabelType labelType() const { return labelType_; }

private:
    LabelAnimator(const std::shared_ptr<ui::Label>& label, std::intptr_t startValue, std::intptr_t endValue,
                  double duration, double startDate, LabelType labelType);
    void finish();
    void show(std::intptr_t value);

    std::weak_ptr<ui::Label> label_;
    std::intptr_t startValue_;
    std::intptr_t endValue_;
    double duration_;
    double startDate_;
    std::shared_ptr<dispatch::DisplayLink> displayLink_;
    LabelType labelType_;
    bool finalStepScheduled_ = false;
};

} // namespace vayuna
