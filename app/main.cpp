#include <memory>

#include "ui/Application.h"

#include "shell/AppDelegate.h"
#include "shell/MainStoryboard.h"

int main(int argc, char** argv) {
    vayuna::registerMainStoryboard();
    return ui::Application::main(argc, argv, std::make_shared<vayuna::AppDelegate>());
}
