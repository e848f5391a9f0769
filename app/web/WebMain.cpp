// The game in a browser tab: the desktop window's run, driven by the page's animation frames.
// Options come from the page's address (plinkora.html?--seed=3&--ads=none), parsed as the
// command line is.
#include <SDL.h>
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <span>
#include <string>

#include "app/GameRun.h"
#include "app/Options.h"
#include "app/Program.h"
#include "app/ProgressStore.h"
#include "app/web/WebNotifier.h"
#include "platform/audio/MixerAudio.h"
#include "platform/render/GlesBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/SdlEventPump.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/services/SystemHandler.h"
#include "platform/services/VibrationBrowser.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/InputRouter.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebStorage.h"

namespace plk {
namespace {

// Mounted on IndexedDB by the page's script (web/storage.js): the progress store and the
// services' data live here.
constexpr const char* kDataDir = "/data";
// In memory only: the shared image, which the page hands on at once.
constexpr const char* kCacheDir = "/tmp/plinkora";
constexpr double kMillisecondsPerSecond = 1000.0;

// Why the game is paused: it runs only while nothing holds it.
enum Hold : unsigned {
  kHidden = 1u << 0,         // the page is not shown
  kContextLost = 1u << 1,    // the canvas has no drawing context
  kTapToContinue = 1u << 2,  // a lost context waits for the player before play goes on
};

// The tab's one game. Its parts live as long as the page: the browser's loop never returns to
// main, so nothing here is on main's stack.
struct WebGame {
  Options options;                     // from the page's address
  std::unique_ptr<SdlWindow> window;   // the page's canvas with its WebGL 2 context
  SystemHandler handler;               // the page's tabs and share sheet
  VibrationBrowser motor;              // the phone's, where the browser has one
  WebNotifier notifier;                // the page's notifications, where the player allows them
  std::unique_ptr<GameRun> run;        // null until IndexedDB has handed back the stores
  std::unique_ptr<SdlEventPump> pump;  // the canvas's touches, clicks, keys and resizes
  double lastFrameMs = 0.0;            // when the last frame started (the page's clock)
  bool drawn = false;                  // the first frame has been drawn
  unsigned holds = 0;                  // the Hold reasons in force
  std::string dump;                    // the last state handed to the page
};

WebGame* gGame = nullptr;

// The page says why the game ended: `status` is the program's exit status, `message` a reason.
EM_JS(void, plk_page_game_ended, (int status, const char* message), {
  if (Module.onGameEnded) Module.onGameEnded(status, UTF8ToString(message));
});

// The page asks for a tap, which it hands back through plk_continue.
EM_JS(void, plk_page_ask_to_continue, (), {
  if (Module.onAskToContinue) Module.onAskToContinue();
});

// The next frame counts one ordinary frame's time, whatever went before it.
void RestartFrameClock(WebGame& game) {
  game.lastFrameMs = emscripten_get_now() - kMillisecondsPerSecond * Options::kHeadlessFrameTime;
}

// A held game runs no frames and does not count the time it was held, so play goes on as it was
// left.
void SetHold(WebGame& game, unsigned hold, bool on) {
  const unsigned before = game.holds;
  game.holds = on ? before | hold : before & ~hold;
  if (before == 0 && game.holds != 0) emscripten_pause_main_loop();
  if (before != 0 && game.holds == 0) {
    RestartFrameClock(game);
    emscripten_resume_main_loop();
  }
}

// The game is over for this page: what the stores hold goes to IndexedDB and the page says why.
void End(const std::string& message, int status) {
  emscripten_cancel_main_loop();
  WebStorage::Sync();
  plk_page_game_ended(status, message.c_str());
}

// A hidden page (another tab, the phone locked) holds the game; the game hears of it as focus lost
// and gained.
void OnVisibility(bool visible) {
  WebGame& game = *gGame;
  game.run->Systems().input->Queue().Focus(visible);
  SetHold(game, kHidden, !visible);
  // A hidden tab is often closed next, unseen: what the stores hold goes to IndexedDB now.
  if (!visible) WebStorage::Sync();
}

std::unique_ptr<GlesBackend> MakeRenderer(std::string& error) {
  return GlesBackend::Create(GlesBackend::Target::Window, error);
}

// The objects of the back end went with the context: it goes now, while every GL call is
// harmless, and a new one is made on the context restored.
void OnContextLost() {
  WebGame& game = *gGame;
  SetHold(game, kContextLost | kTapToContinue, true);
  if (game.run) game.run->Systems().render->ReplaceBackend(nullptr);
  plk_page_ask_to_continue();
}

void OnContextRestored() {
  WebGame& game = *gGame;
  if (game.run) {
    std::string error;
    std::unique_ptr<GlesBackend> renderer = MakeRenderer(error);
    if (!renderer) {
      End(error, Program::kRunFailed);
      return;
    }
    game.run->Systems().render->ReplaceBackend(std::move(renderer));
  }
  SetHold(game, kContextLost, false);
}

void StartRun(WebGame& game) {
  std::string error;
  GameBackends backends = GameRun::ServiceBackends(game.options);
  backends.render = MakeRenderer(error);
  if (!backends.render) {
    End(error, Program::kRunFailed);
    return;
  }
  // Web Audio starts suspended; SDL resumes it at the page's first touch, click or key.
  backends.makeAudio = [](const FrameClock& clock) {
    return MixerAudio::OpenOrSilent(clock, std::cerr);
  };
  backends.vibrationDevice = &game.motor;
  backends.systemHandler = &game.handler;
  backends.notifier = &game.notifier;
  backends.useClipboard = true;
  game.run = std::make_unique<GameRun>(game.options, Script(), std::cerr, std::move(backends),
                                       game.window->DrawableSize());
  InputQueue& input = game.run->Systems().input->Queue();
  game.pump =
      std::make_unique<SdlEventPump>(*game.window, game.run->Systems().render->GetScreen(), input);
  WebPage::WatchVisibility(OnVisibility);
  game.run->GetRuntime().Start(OpenProgressStore(game.options.dataDir));
  RestartFrameClock(game);
}

// The game starts as soon as the page has read back what IndexedDB kept (and the window is
// there), not at the animation frame after: its first frame is then the next one.
void OnStorageLoaded() { StartRun(*gGame); }

// One animation frame.
void Frame() {
  WebGame& game = *gGame;
  if (!game.run) return;
  if (!game.pump->Pump()) game.run->GetRuntime().RequestQuit();
  const double now = emscripten_get_now();
  const double dt =
      game.options.frameTime.value_or((now - game.lastFrameMs) / kMillisecondsPerSecond);
  game.lastFrameMs = now;
  const Runtime::Status status = game.run->Step(dt);
  if (!game.drawn) {
    game.drawn = true;
    WebPage::Mark("plk-first-frame");
  }
  if (status == Runtime::Status::Running) return;
  // The back key: a page cannot close its tab, so the game ends as it would on a phone ("CanPlay"
  // back to 0, everything written) and the page offers to start it again.
  const int exitStatus = game.run->Finish(std::cerr);
  End(exitStatus == Program::kOk ? "" : "the game failed (see the console)", exitStatus);
}

}  // namespace
}  // namespace plk

// The same JSON as --dump-state, for the page and its tests; "null" before the game has started.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plk_dump_state() {
  plk::WebGame* game = plk::gGame;
  if (!game || !game->run) return "null";
  game->dump = game->run->GetRuntime().Dump().ToJson();
  return game->dump.c_str();
}

// The player's tap after a lost context: play goes on once the context is back.
extern "C" EMSCRIPTEN_KEEPALIVE void plk_continue() {
  if (plk::gGame) plk::SetHold(*plk::gGame, plk::kTapToContinue, false);
}

int main(int argc, char** argv) {
  using namespace plk;
  WebPage::Mark("plk-main");
  const std::span<const char* const> args(argv + 1, argc > 0 ? static_cast<size_t>(argc - 1) : 0);
  Options::Parsed parsed = Options::Parse(args);
  if (!parsed.Ok()) {
    std::cerr << "plinkora: " << parsed.error << '\n';
    plk_page_game_ended(Program::kUsageError, parsed.error.c_str());
    return Program::kUsageError;
  }
  gGame = new WebGame();
  gGame->options = parsed.options;
  gGame->options.dataDir = kDataDir;
  gGame->options.cacheDir = kCacheDir;
  // Each visit plays its own course, as each launch in a window does; ?--seed=N repeats one.
  if (!gGame->options.seed) gGame->options.seed = GameRun::FreshSeed();

  // SDL marks the end of each poll with an event of its own, stamped with the time: a call out to
  // JavaScript every frame that nothing here reads.
  SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
  std::string error;
  const glm::ivec2 page = WebPage::ViewportSize();
  gGame->window = SdlWindow::Create({.width = page.x, .height = page.y}, error);
  if (!gGame->window) {
    std::cerr << "plinkora: " << error << '\n';
    plk_page_game_ended(Program::kRunFailed, error.c_str());
    return Program::kRunFailed;
  }
  WebPage::WatchContext(OnContextLost, OnContextRestored);
  WebStorage::WhenLoaded(OnStorageLoaded);
  // 0: the browser's own frame rate (requestAnimationFrame); true: main never returns.
  emscripten_set_main_loop([] { Frame(); }, 0, true);
  return Program::kOk;
}
