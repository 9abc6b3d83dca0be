#include <memory>

#include "ui/Application.h"

namespace {

// FIXME: the product's own delegate takes this place once its start-up exists; until then the runner
// shows the "Main" storyboard's controller when one is registered, else an empty screen.
class LaunchDelegate final : public ui::ApplicationDelegate {};

} // namespace

int main(int argc, char** argv) {
    return ui::Application::main(argc, argv, std::make_shared<LaunchDelegate>());
}
