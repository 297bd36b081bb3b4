#include "terminal_run_host.h"

#include <cstdio>
#include <iostream>

// What the systems share; catching the stop and knowing a terminal are each system's own, in
// terminal_run_host_<system>.cpp.

namespace parvenel::cli {

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

std::string MebibyteText(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", bytes / (1024.0 * 1024.0));
  return text;
}

}  // namespace

bool TerminalRunHost::Stopped() {
  PumpMessages();
  return stopFlag_;
}

void TerminalRunHost::ShowMessage(const std::string& text, const std::string&, MessageIcon icon) {
  EraseLine();
  if (icon == MessageIcon::kError) {
    std::cerr << "parvenel-cli: " << text << std::endl;
  } else {
    std::cout << text << std::endl;
  }
}

void TerminalRunHost::ShowPlanInfo(const std::string& text) { std::cout << text << std::endl; }

void TerminalRunHost::ShowResultFolder(const std::string& path) {
  std::cout << path.substr(0, path.size() > 1 ? path.size() - 1 : 1) << std::endl;
}

void TerminalRunHost::SetProgressMaximum(int maximum) { maximum_ = maximum; }

void TerminalRunHost::SetProgressPosition(int position) { position_ = position; }

void TerminalRunHost::StepProgress() {
  ++position_;
  Redraw();
}

void TerminalRunHost::ShowProgress() {
  progressShown_ = true;
  started_ = std::chrono::steady_clock::now();
  Redraw();
}

void TerminalRunHost::HideProgress() {
  EraseLine();
  progressShown_ = false;
}

void TerminalRunHost::ReportBytesDone(int64_t bytes) {
  bytesDone_ = bytes;
  if (std::chrono::steady_clock::now() - lastDrawn_ >= kRedrawInterval) Redraw();
}

void TerminalRunHost::Redraw() {
  if (!drawProgress_ || !progressShown_) return;
  lastDrawn_ = std::chrono::steady_clock::now();
  const double seconds = std::chrono::duration<double>(lastDrawn_ - started_).count();
  const double perSecond = seconds > 0 ? static_cast<double>(bytesDone_) / seconds : 0;
  std::cerr << "\r\033[K" << position_ << "/" << maximum_ << " " << countedThings_ << ", "
            << MebibyteText(static_cast<double>(bytesDone_)) << ", " << MebibyteText(perSecond)
            << "/s" << std::flush;
}

void TerminalRunHost::EraseLine() {
  if (drawProgress_ && progressShown_) std::cerr << "\r\033[K" << std::flush;
}

}  // namespace parvenel::cli
