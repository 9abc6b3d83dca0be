#pragma once

#include <string>

namespace ui {

/// The kind of device the interface is laid out for.
enum class UserInterfaceIdiom { phone, pad };

/// The device the application runs on, as the device profile describes it. A phone until the device
/// host says otherwise. Main thread only.
class Device {
public:
    static Device& current();

    UserInterfaceIdiom userInterfaceIdiom() const { return idiom_; }
    void setUserInterfaceIdiom(UserInterfaceIdiom idiom) { idiom_ = idiom; }
    /// The profile's name ("phone", "tablet"...), for logs.
    const std::string& model() const { return model_; }
    void setModel(std::string model) { model_ = std::move(model); }
    bool isPad() const { return idiom_ == UserInterfaceIdiom::pad; }

private:
    Device() = default;

    UserInterfaceIdiom idiom_ = UserInterfaceIdiom::phone;
    std::string model_ = "phone";
};

} // namespace ui
