/*
 * Builds the city-search screen's view tree in code and registers its storyboard. The scene
 * builder puts a full-screen background picture and a background container under the root, then a
 * content view whose top and bottom constraints the screen keeps at the safe area's edges. Inside
 * it, the top row, the search block and the lower half are added in that order, because later
 * constraints refer to views made earlier: the field hangs below the back button, and the
 * recent-picks container below the completion container. Button taps are then wired to the screen
 * through weak references, and the finished scene is handed to the screen, which keeps the stored
 * constraints for later changes.
 */
#include "shell/ChangeCityStoryboard.h"

#include "ui/Label.h"
#include "ui/Storyboard.h"

#include "shell/ChangeCityViewController.h"
#include "shell/ExportAction.h"

namespace vayuna {

namespace {

// Sizes and gaps in points, shared by the three layout parts.
constexpr double margin = 20;
constexpr double changeCityButtonSide = 32;
constexpr double buttonInset = 16;
constexpr double buttonSpacing = 14;
constexpr double fieldHeight = 44;
constexpr double attributionHeight = 44;

// Turns off autoresizing translation before the view is added, so only the constraints activated
// here place it.
template <class T>
std::shared_ptr<T> added(std::shared_ptr<T> view, ui::View& parent) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent.addSubview(view);
    return view;
}

void activate(std::initializer_list<std::shared_ptr<ui::LayoutConstraint>> constraints) {
    ui::LayoutConstraint::activate(std::vector(constraints));
}

// Runs `run` on the screen for each event, while the screen exists.
void connect(ui::Control& control, const std::shared_ptr<ChangeCityViewController>& screen,
             void (*run)(ChangeCityViewController&, ui::Control&)) {
    // Weak, so the buttons, which the screen's views own, do not keep the screen alive; a tap
    // after the screen is gone does nothing.
    const std::weak_ptr<ChangeCityViewController> weak = screen;
    control.addAction(ui::ControlEvent::touchUpInside, [weak, run](ui::Control& sender) {
        if (const auto target = weak.lock()) {
            run(*target, sender);
        }
    });
}

std::shared_ptr<ui::Button> textButton(const std::string& title) {
    auto button = ui::Button::create(ui::ButtonType::custom);
    button->setTitle(title);
    button->setTitleColor(gfx::Color::white());
    return button;
}

// Back button at the leading edge, export at the trailing edge, and the picture button 14 points
// to the export button's left; all 32 points square and 16 points below the content's top.
void addTopRow(ChangeCityScene& scene, ui::View& content) {
    scene.backButton = added(ui::Button::create(ui::ButtonType::custom), content);
    scene.backButton->setImage(buttonIcon("xmark"));
    scene.exportButton = added(CustomImageButton::create(buttonIcon("square.and.arrow.up")), content);
    scene.changeImageButton = added(CustomImageButton::create(buttonIcon("photo")), content);
    for (const auto& button : std::initializer_list<std::shared_ptr<ui::View>>{scene.backButton, scene.exportButton,
                                                                                scene.changeImageButton}) {
        activate({button->widthAnchor().constraint(changeCityButtonSide), button->heightAnchor().constraint(changeCityButtonSide),
                  button->topAnchor().constraint(content.topAnchor(), buttonInset)});
    }
    // Trailing constants are negative to lie inside the content's edge.
    activate({scene.backButton->leadingAnchor().constraint(content.leadingAnchor(), buttonInset),
              scene.exportButton->trailingAnchor().constraint(content.trailingAnchor(), -buttonInset),
              scene.changeImageButton->trailingAnchor().constraint(scene.exportButton->leadingAnchor(), -buttonSpacing)});
}

// Field 24 points below the back button, inset 20 on each side and 44 high; the completion
// container sits 6 points below it at the field's width, and the search button 10 points below the
// container, so growing the container pushes the button down.
void addSearch(ChangeCityScene& scene, ui::View& content) {
    scene.cityField = added(ui::TextField::create(), content);
    scene.cityField->setPlaceholder("City");
    scene.cityField->setTextColor(gfx::Color::white());
    scene.cityField->setBackgroundColor(gfx::Color::white(1, 0.2));
    scene.cityField->setCornerRadius(8);
    scene.cityField->setClearButtonMode(ui::TextFieldClearButtonMode::whileEditing);
    scene.cityField->setReturnKeyType(ui::ReturnKeyType::search);
    scene.cityField->setAutocorrectionType(ui::TextAutocorrectionType::no);
    scene.cityFieldActivity = added(ui::ActivityIndicator::create(), content);
    scene.cityFieldActivity->setColor(gfx::Color::white());
    scene.autoCompleteContainer = added(ui::View::create(), content);
    // Clipping keeps rows hidden while the container is collapsed to its zero height.
    scene.autoCompleteContainer->setClipsToBounds(true);
    scene.autoCompleteContainer->setBackgroundColor(gfx::Color::black().withAlphaComponent(0.35));
    scene.checkBtn = added(textButton("Search Location"), content);
    // Kept in the scene so the screen can change its constant; it starts at 0, which is collapsed.
    scene.autoCompleteConstraint = scene.autoCompleteContainer->heightAnchor().constraint(0.0);
    activate({scene.cityField->topAnchor().constraint(scene.backButton->bottomAnchor(), 24),
              scene.cityField->leadingAnchor().constraint(content.leadingAnchor(), margin),
              scene.cityField->trailingAnchor().constraint(content.trailingAnchor(), -margin),
              scene.cityField->heightAnchor().constraint(fieldHeight),
              // Inside the field, left of its clear button.
              scene.cityFieldActivity->centerYAnchor().constraint(scene.cityField->centerYAnchor()),
              scene.cityFieldActivity->trailingAnchor().constraint(scene.cityField->trailingAnchor(),
                                                                   -ui::TextField::clearButtonWidth - 4),
              scene.autoCompleteContainer->topAnchor().constraint(scene.cityField->bottomAnchor(), 6),
              scene.autoCompleteContainer->leadingAnchor().constraint(scene.cityField->leadingAnchor()),
              scene.autoCompleteContainer->trailingAnchor().constraint(scene.cityField->trailingAnchor()),
              scene.autoCompleteConstraint,
              scene.checkBtn->topAnchor().constraint(scene.autoCompleteContainer->bottomAnchor(), 10),
              scene.checkBtn->centerXAnchor().constraint(content.centerXAnchor()),
              scene.checkBtn->heightAnchor().constraint(changeCityButtonSide)});
}

// Laid out from the bottom up: the credit row sits 8 points above the bottom and is 44 high, the
// location button 8 points above it, and the recent-picks container runs from below the completion
// container down to 12 points above the location button.
void addLowerHalf(ChangeCityScene& scene, ui::View& content) {
    scene.attributionContainer = added(ui::View::create(), content);
    // The leading space in the title separates it from the icon.
    scene.currentLocationButton = added(textButton(" Current Location"), content);
    scene.currentLocationButton->setImage(buttonIcon("location"));
    // The place names are GeoNames' (CC BY 4.0), whose licence asks for this credit where they show.
    auto placesCredit = added(ui::Label::create(), content);
    placesCredit->setText("Places: GeoNames (CC BY 4.0)");
    placesCredit->setFont(gfx::Font::system(11));
    placesCredit->setTextColor(gfx::Color::white(1, 0.7));
    scene.tableContainer = added(ui::View::create(), content);
    // Kept in the scene so the screen can change the gap under the completion container; it starts
    // at the gap used when no completions show.
    scene.recentPicksTableConstraint =
        scene.tableContainer->topAnchor().constraint(scene.autoCompleteContainer->bottomAnchor(),
                                                     ChangeCityViewController::picksGapWithoutCompletions);
    activate({scene.attributionContainer->bottomAnchor().constraint(content.bottomAnchor(), -8),
              scene.attributionContainer->leadingAnchor().constraint(content.leadingAnchor(), margin),
              scene.attributionContainer->trailingAnchor().constraint(content.trailingAnchor(), -margin),
              scene.attributionContainer->heightAnchor().constraint(attributionHeight),
              placesCredit->trailingAnchor().constraint(scene.attributionContainer->trailingAnchor()),
              placesCredit->centerYAnchor().constraint(scene.attributionContainer->centerYAnchor()),
              scene.currentLocationButton->bottomAnchor().constraint(scene.attributionContainer->topAnchor(), -8),
              scene.currentLocationButton->centerXAnchor().constraint(content.centerXAnchor()),
              scene.currentLocationButton->heightAnchor().constraint(fieldHeight),
              scene.recentPicksTableConstraint,
              scene.tableContainer->leadingAnchor().constraint(content.leadingAnchor(), margin),
              scene.tableContainer->trailingAnchor().constraint(content.trailingAnchor(), -margin),
              scene.tableContainer->bottomAnchor().constraint(scene.currentLocationButton->topAnchor(), -12)});
}

void connectActions(const ChangeCityScene& scene, const std::shared_ptr<ChangeCityViewController>& screen) {
    // Each closure calls one screen method on touch-up inside; only the export passes the tapped
    // control on.
    connect(*scene.checkBtn, screen, [](ChangeCityViewController& s, ui::Control&) { s.checkWeatherButton(); });
    connect(*scene.currentLocationButton, screen,
            [](ChangeCityViewController& s, ui::Control&) { s.currentLocationButtonPressed(); });
    connect(*scene.backButton, screen, [](ChangeCityViewController& s, ui::Control&) { s.backButtonPressed(); });
    connect(*scene.changeImageButton, screen, [](ChangeCityViewController& s, ui::Control&) { s.imageChangePressed(); });
    connect(*scene.exportButton, screen,
            [](ChangeCityViewController& s, ui::Control& sender) { s.exportButtonPressed(sender); });
}

} // namespace

void buildChangeCityScene(ChangeCityViewController& screen) {
    ChangeCityScene scene;
    scene.root = ui::View::create();
    scene.root->setBackgroundColor(gfx::Color::black());
    scene.backgroundImage = ui::ImageView::create();
    scene.backgroundImage->setContentMode(gfx::ContentMode::scaleAspectFill);
    // Image first, then the container above it, then the content view on top; the container takes
    // no touches.
    scene.root->addSubview(scene.backgroundImage);
    scene.backgroundImage->pinEdges(*scene.root);
    scene.backgroundContainer = ui::View::create();
    scene.backgroundContainer->setUserInteractionEnabled(false);
    scene.root->addSubview(scene.backgroundContainer);
    scene.backgroundContainer->pinEdges(*scene.root);

    // Everything else lies in the safe area, whose edges the screen keeps up to date.
    auto content = added(ui::View::create(), *scene.root);
    // Both start at the root's edges with no offset, until the screen updates them.
    scene.safeTop = content->topAnchor().constraint(scene.root->topAnchor());
    scene.safeBottom = content->bottomAnchor().constraint(scene.root->bottomAnchor());
    activate({content->leadingAnchor().constraint(scene.root->leadingAnchor()),
              content->trailingAnchor().constraint(scene.root->trailingAnchor()), scene.safeTop, scene.safeBottom});
    addTopRow(scene, *content);
    addSearch(scene, *content);
    addLowerHalf(scene, *content);
    // Requires the screen to be owned by a shared pointer already.
    connectActions(scene, std::static_pointer_cast<ChangeCityViewController>(screen.shared_from_this()));
    screen.setScene(std::move(scene));
}

void registerChangeCityStoryboard() {
    // The storyboard opens on "Change"; "picks" and "autocomplete" make the two lists the screen
    // embeds.
    ui::Storyboard::registerStoryboard(
        "ChangeCityStoryboard", "Change",
        {
            {"Change", ui::Scene::of<ChangeCityViewController>(buildChangeCityScene)},
            {"picks", ui::Scene::of<RecentPicksTable>()},
            {"autocomplete", ui::Scene::of<AutocompleteTable>()},
        });
}

} // namespace vayuna
