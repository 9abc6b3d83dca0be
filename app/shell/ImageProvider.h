#pragma once

#include <memory>
#include <optional>
#include <string>

#include "graphics/Image.h"
#include "ui/ActivityItemSource.h"

namespace vayuna {

/// The share sheet's picture: the snapshot, as placeholder and for every activity, with the subject
/// "Vayuna".
class ImageProvider final : public ui::ActivityItemSource {
public:
    static std::shared_ptr<ImageProvider> create(gfx::Image image) {
        return std::shared_ptr<ImageProvider>(new ImageProvider(std::move(image)));
    }

    const gfx::Image& image() const { return image_; }

    ui::ActivityItem placeholderItem() override { return image_; }
    ui::ActivityItem itemForActivityType(std::optional<ui::ActivityType> /*type*/) override { return image_; }
    std::string subjectForActivityType(std::optional<ui::ActivityType> /*type*/) override { return "Vayuna"; }

private:
    explicit ImageProvider(gfx::Image image) : image_(std::move(image)) {}

    gfx::Image image_;
};

} // namespace vayuna
