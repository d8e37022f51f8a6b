/*
 * Builds and wires the desktop program. Start creates the shared state, the main window, and the
 * command menu, tray icon, notices and floating window. It then binds city selection, queries, the
 * news strip and the catalogue update to the window's controls, and loads the window. The rest of
 * the setup runs in PrepareMainWindow, the window's created event: it checks the remote
 * configuration, fills prompts, city lists and status panes, and loads news. Some lambdas name
 * objects created after them, such as CitySplit's steps, so they must not be called before those
 * objects exist.
 */
#include "app/program.h"

#include "app/remote_config.h"
#include <functional>

#include "catalogue/store_paths.h"
#include "toolkit/application.h"

namespace app {
namespace {

// 状态条1 starts with two panes of half the window's width: the first shows the age of the data
// (the freshness check writes it, and may add a pane of its own), the second the progress of
// data work (the update and the category pickers write it).
constexpr int kProgressPane = 1;

}  // namespace

Program::Program(toolkit::Application& application, ProgramSetup setup)
    : application_(application),
      setup_(std::move(setup)),
      store_(catalogue::StoreIn(setup_.store_directory)) {}

Program::~Program() {
    application_.SetEndRoutine(nullptr);  // the routine would reach into this object
}

// Run returns when the application ends; the result is 0 whatever the end code was.
int Program::ProgramStart() {
    Start();
    application_.Run();
    return 0;
}

// The shared state comes first because the tray, city selection, queries and news take references
// into it. The main window must exist before CreateDesktopPresence and the Bind steps dereference
// it, and RegisterTaskbarMessage needs the tray icon made in CreateDesktopPresence.
void Program::Start() {
    CreateSharedState();
    application_.SetEndRoutine([this] { ReleaseSharedState(); });
    main_window_ = std::make_unique<MainWindow>([this] { EndProgram(); });
    CreateDesktopPresence();
    tray_icon_->RegisterTaskbarMessage();
    BindCitySelection();
    BindQueries();
    BindNewsStrip();
    BindCatalogueUpdate();
    main_window_->Load([this] { PrepareMainWindow(); });
}

void Program::CreateSharedState() { state_ = std::make_unique<SharedState>(); }

// The state object itself stays until the process ends: detached workers may still hold it.
void Program::ReleaseSharedState() { state_->Release(); }

void Program::EndProgram() { application_.End(0); }

// The tray icon and the floating window pop up the command menu; its commands reach the
// windows through the windows' own handlers.
void Program::CreateDesktopPresence() {
    MainWindow& w = *main_window_;
    command_menu_ = std::make_unique<desktop::CommandMenu>(
        w.window, desktop::CommandTargets{
                      [&w] { w.ShowMainWindow(); },
                      [&w] { w.HideMainWindow(); },
                      [&w](int page) { w.OpenTabPage(page); },
                      [this](bool visible) { float_window_->window.SetVisible(visible); },
                      [this] { EndProgram(); },
                  });
    // float_window_ is created after the menu, whose visibility command reads it only when that
    // command is chosen.
    tray_icon_ = std::make_unique<desktop::TrayIcon>(state_->tray, w.window, *command_menu_,
                                                     [this] { EndProgram(); });
    notices_ = std::make_unique<desktop::Notices>(state_->tray);
    float_window_ = std::make_unique<desktop::FloatWindow>(w.window, *command_menu_);
}

// Choosing a province refills its cities, choosing a city loads it, and 设置城市 saves the choice.
void Program::BindCitySelection() {
    MainWindow& w = *main_window_;
    city_selection_ = std::make_unique<catalogue::CitySelection>(
        catalogue::CitySelectionControls{w.组合框_省, w.组合框_市, w.组合框1, w.组合框3, w.组合框5,
                                         w.组合框7},
        state_->city_lists, state_->city_record, store_);
    w.组合框_省.on_entry_chosen = [this] { city_selection_->ShowProvinceCities(); };
    w.组合框_市.on_entry_chosen = [this] { city_selection_->LoadChosenCity(); };
    w.设置城市.on_click = [this] { city_selection_->SaveCityChoice(); };
}

// The result page comes before the window and the launcher, which keep references to it. Its
// navigator is set only after result_window_ exists, since the navigator calls into it.
void Program::BindQueries() {
    MainWindow& w = *main_window_;
    result_page_ = std::make_unique<query::ResultPage>(setup_.result_page_path);
    result_window_ = std::make_unique<query::ResultWindow>(
        query::TransferInputs{w.编辑框1, w.编辑框2, w.组合框1, w.组合框3}, state_->city_record,
        *result_page_);
    result_page_->SetNavigator(
        [this](const std::string& path) { result_window_->互联网浏览器1.Navigate(path); });
    query_launcher_ = std::make_unique<query::QueryLauncher>(
        query::QueryInputs{w.组合框_省, w.组合框_市, w.编辑框1, w.编辑框2, w.编辑框3, w.编辑框4},
        *result_window_, w.window, state_->city_record, *result_page_, state_->query_lock);
    // The three query buttons share one launcher and one query lock, and differ only in the kind
    // they pass.
    w.换乘查询.on_click = [this] { query_launcher_->LaunchQuery(query::QueryKind::Transfer); };
    w.线路查询.on_click = [this] { query_launcher_->LaunchQuery(query::QueryKind::Line); };
    w.站点查询.on_click = [this] { query_launcher_->LaunchQuery(query::QueryKind::Station); };
    pickers_ = std::make_unique<query::CategoryPickers>(
        query::PickerControls{w.组合框1, w.组合框2, w.组合框3, w.组合框4, w.组合框5, w.组合框6,
                              w.组合框7, w.组合框8, w.编辑框1, w.编辑框2, w.编辑框3, w.编辑框4,
                              ProgressPane()},
        state_->city_record);
    pickers_->Bind();
}

void Program::BindNewsStrip() {
    MainWindow& w = *main_window_;
    news_strip_ = std::make_unique<desktop::NewsStrip>(
        desktop::NewsStripControls{w.画板1, w.标签11, w.消息显示时钟, w.消息滑动时钟, w.消息等待时钟},
        desktop::NewsItems{state_->news_interval, state_->news_titles, state_->news_links,
                           state_->news_index},
        setup_.addresses.news_page, shell_);
    news_strip_->Bind();
}

void Program::BindCatalogueUpdate() {
    MainWindow& w = *main_window_;
    // The answerer is replaced only when the setup supplies one; otherwise message_box_ keeps its
    // own.
    if (setup_.answer_questions) message_box_.answerer = setup_.answer_questions;
    const catalogue::UpdateControls controls{w.window, w.高级选择夹1, ProgressPane(), w.组合框9,
                                             w.组合框10};
    // A callable that forwards its five arguments to ShowNotice on this object.
    const auto show_notice = std::bind_front(&Program::ShowNotice, this);
    // CitySplit is built before catalogue_download_, which takes it by reference. Its steps call
    // catalogue_download_ and freshness_, which are assigned just below.
    city_split_ = std::make_unique<catalogue::CitySplit>(
        controls, store_, setup_.clock, show_notice,
        catalogue::SplitSteps{[this] { catalogue_download_->CollectProvinceCities(); },
                              [this] { city_selection_->RebuildCityLists(); },
                              [this] {
                                  freshness_->CheckFreshness();
                                  FitStatusPanes();
                              }});
    catalogue_download_ = std::make_unique<catalogue::CatalogueDownload>(
        controls, setup_.addresses, store_, show_notice, *city_split_);
    freshness_ = std::make_unique<catalogue::Freshness>(
        catalogue::FreshnessControls{w.window, w.状态条1, w.更新, message_box_},
        store_, setup_.clock, state_->first_run_update_started,
        [this] { catalogue_download_->DownloadCatalogue(); });
    // Both this button and the freshness check start the same catalogue download.
    w.更新.on_click = [this] { catalogue_download_->DownloadCatalogue(); };
}

void Program::ShowNotice(const std::string& title, const std::string& text, int icon_kind,
                         int delay_ms, bool clear) {
    notices_->ShowNotice(title, text, icon_kind, delay_ms, clear);
}

void Program::PrepareMainWindow() {
    MainWindow& w = *main_window_;
    CheckRemoteConfig({setup_.addresses.config_page, setup_.addresses.download_page,
                       state_->news_interval, message_box_, shell_, [this] { EndProgram(); }});
    if (application_.Ending()) {  // the newer version was taken: nothing more starts
        w.window.SetVisible(false);
        return;
    }
    tray_icon_->CreateTrayIcon(w.window.Handle(),
                               [this](std::intptr_t mouse) { tray_icon_->OnTrayMouse(mouse); });
    ShowWelcomeNotice();
    float_window_->window.Load();
    GivePromptEntries();
    city_selection_->RebuildCityLists();
    InitQueryLock();
    AddStatusPanes();
    // CheckFirstRun short-circuits, so CheckFreshness runs only when no first-run update started.
    // The window stays shown only while an update is running.
    const bool update_started = freshness_->CheckFirstRun() || freshness_->CheckFreshness();
    // Runs after the freshness check, which may have added a third pane.
    FitStatusPanes();
    if (!update_started) {
        w.window.SetState(toolkit::WindowState::Minimised);
        w.window.SetVisible(false);
    }
    news_strip_->LoadNews();
}

void Program::ShowWelcomeNotice() {
    notices_->ShowNotice("欢迎", "欢迎使用《Kelvane》\r\n如有问题请到我的博客留言，谢谢！",
                         static_cast<int>(toolkit::kNiifInfo), 3000, true);
}

// Each of the eight pickers gets one prompt entry and shows it as its current entry.
void Program::GivePromptEntries() {
    MainWindow& w = *main_window_;
    struct Prompt {
        toolkit::PickList& list;
        const char* text;
    };
    const Prompt prompts[] = {
        {w.组合框1, "选择起点分类"}, {w.组合框2, "请选择起点名称"},
        {w.组合框3, "选择起点分类"}, {w.组合框4, "请选择起点名称"},
        {w.组合框5, "选择线路种类"}, {w.组合框6, "选择线路名称"},
        {w.组合框7, "选择站点种类"}, {w.组合框8, "选择站点名称"},
    };
    for (const Prompt& prompt : prompts) prompt.list.AddEntry(prompt.text);
    for (const Prompt& prompt : prompts) prompt.list.SetCurrentIndex(0);
}

// Set only after the prompts and city lists are in place.
void Program::InitQueryLock() { state_->query_lock_ready = true; }

// The age of the data comes as a third pane of half the window's width, which would stand
// beyond the window's right edge: when the panes do not fit, they share the window's width.
void Program::FitStatusPanes() {
    toolkit::StatusBar& bar = main_window_->状态条1;
    const int count = bar.PaneCount();
    int total = 0;
    for (int pane = 0; pane < count; ++pane) total += bar.PaneWidth(pane);
    // The window's width, as the panes were measured: the bar has its width once shown.
    const int width = main_window_->window.Width();
    // Example with a width of 400: panes of 200, 200 and 200 total 600 > 400, so each becomes 400
    // / 3 = 133. The two starting panes alone total 400, which fits, so nothing changes.
    if (count == 0 || total <= width) return;
    for (int pane = 0; pane < count; ++pane) bar.SetPaneWidth(pane, width / count);
}

void Program::AddStatusPanes() {
    MainWindow& w = *main_window_;
    // Integer division: a width of 401 gives 200 per pane, 400 in all, which fits.
    const int half = w.window.Width() / 2;
    w.状态条1.AddPane("完成", half);
    w.状态条1.AddPane("完成", half);
}

// Pane 1 is the second pane AddStatusPanes adds. The handle refers to it by index, so it can be
// made during binding, before that pane exists.
toolkit::StatusPane Program::ProgressPane() { return {main_window_->状态条1, kProgressPane}; }

}  // namespace app
