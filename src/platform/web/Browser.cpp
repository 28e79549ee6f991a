/*
 * Joins the game's device, vibration and storage calls to browser APIs: small JavaScript functions
 * do the work, and the C++ methods convert strings and results around them. The wake-lock wish and
 * the copy flags live on the page's Module object, not in C++. Copying to IndexedDB is
 * asynchronous, so a caller that must know it has ended polls DataSyncing.
 */
#include "platform/web/Browser.h"

#include <emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Log.h"

namespace {

EM_JS(int, JsOnLine, (), { return navigator.onLine ? 1 : 0; });

// A random id made once and kept in localStorage; with no storage, one per page.
EM_JS(char*, JsDeviceId, (), {
  let id = null;
  try { id = localStorage.getItem('coinche-device-id'); } catch (e) {}
  if (!id) {
    // Sixteen bytes give 32 hex digits; the padding writes 7 as "07", which keeps the length
    // fixed.
    const bytes = new Uint8Array(16);
    crypto.getRandomValues(bytes);
    id = Array.from(bytes, b => b.toString(16).padStart(2, '0')).join('');
    try { localStorage.setItem('coinche-device-id', id); } catch (e) {}
  }
  return allocateUTF8(id);
});

EM_JS(void, JsOpenLink, (const char* url), {
  window.open(UTF8ToString(url), '_blank', 'noopener');
});

// Without a share sheet the text goes to the clipboard: subject "A" and text "B" become two lines,
// and an empty subject adds no blank line. The empty catch keeps a dismissed sheet from surfacing
// as an unhandled rejection.
EM_JS(void, JsShare, (const char* subject, const char* text), {
  const t = UTF8ToString(text), s = UTF8ToString(subject);
  if (navigator.share) navigator.share({title: s, text: t}).catch(() => {});
  else if (navigator.clipboard) navigator.clipboard.writeText(s ? s + '\n' + t : t).catch(() => {});
});

// The result tells whether the browser has the call, not whether the device shook.
EM_JS(int, JsVibrate, (int ms), {
  if (!navigator.vibrate) return 0;
  try { navigator.vibrate(ms); } catch (e) {}
  return 1;
});

EM_JS(void, JsWakeLock, (int on), {
  const page = Module.coinchePage;
  if (!page) return;
  page.wantWake = !!on;
  page.updateWakeLock();
});

// One copy of the data folder to IndexedDB at a time; a request during a copy
// runs once it ends.
EM_JS(void, JsSyncData, (), {
  const s = Module.coincheSync || (Module.coincheSync = {running: false, again: false});
  const run = () => {
    s.running = true;
    FS.syncfs(false, err => {
      if (err) console.error('coinche: saving to IndexedDB failed', err);
      if (s.again) { s.again = false; run(); }
      else s.running = false;
    });
  };
  if (s.running) s.again = true; else run();
});

EM_JS(int, JsSyncing, (), {
  const s = Module.coincheSync;
  return s && (s.running || s.again) ? 1 : 0;
});

EM_JS(int, JsInnerWidth, (), { return window.innerWidth; });
EM_JS(int, JsInnerHeight, (), { return window.innerHeight; });

}  // namespace

namespace eng::web {

bool WebDevice::NetworkReachable() {
  // On and Off force the answer; only Auto asks the browser.
  if (network_ != Network::Auto) return network_ == Network::On;
  return JsOnLine() != 0;
}

std::string WebDevice::DeviceId() {
  char* id = JsDeviceId();
  std::string out = id ? id : "";
  // allocateUTF8 took this memory from the C heap, so it is freed here once copied.
  std::free(id);
  return out;
}

// In the page's memory: what is cached there is made again by the next run.
std::string WebDevice::CacheDir() {
  std::error_code ec;
  // With an error_code nothing is thrown, and a folder that already exists is no error.
  std::filesystem::create_directories("/cache", ec);
  return ec ? std::string() : std::string("/cache");
}

void WebDevice::KeepScreenAwake(bool on) { JsWakeLock(on ? 1 : 0); }

bool WebDevice::OpenLink(const std::string& url) {
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    log::Warn("refusing to open a link that is not a web address");
    return false;
  }
  JsOpenLink(url.c_str());
  return true;
}

void WebDevice::Share(const std::string&, const std::string& subject, const std::string& text) {
  JsShare(subject.c_str(), text.c_str());
}

void WebVibration::Vibrate() {
  if (!JsVibrate(60) && fallback_) fallback_->Vibrate();
}

// Three requests during one copy set the same flag, so they cost one further copy, begun after the
// last of them.
void SyncDataToBrowser() { JsSyncData(); }
bool DataSyncing() { return JsSyncing() != 0; }

int WindowWidth() { return JsInnerWidth(); }
int WindowHeight() { return JsInnerHeight(); }

}  // namespace eng::web
