/*
 * Holds at most one replay, from a successful Open until Finish moves it to the page, and treats
 * having none as done: Advance returns true, Progress 1 and Finish an empty sentence.
 */
#include "web/page_session.h"

#include <utility>
#include <variant>

#include "window/notices.h"

std::optional<std::string> PageSession::Open(std::string_view text) {
  auto read = ReadSession(text);
  if (const auto* fault = std::get_if<SessionFault>(&read)) return fault->Message();
  replay_ = std::make_unique<SessionReplay>(std::get<Session>(std::move(read)));
  return std::nullopt;
}

bool PageSession::Advance(std::int64_t passes) { return !replay_ || replay_->Advance(passes); }

double PageSession::Progress() const {
  if (!replay_ || replay_->SessionPasses() == 0) return 1;
  return double(replay_->PassesMade()) / double(replay_->SessionPasses());
}

std::string PageSession::Finish(PageWindow& page) {
  if (!replay_) return {};
  // Made before the move below, while replay_ still points to the replay it reads.
  const WindowNotice notice =
      replay_->Done() ? ReplayedNotice(*replay_) : ReplayCancelledNotice(replay_->PassesMade());
  page.TakeOver(std::move(replay_), notice);
  return notice.sentence;
}
