/*
 * Words the outcome of opening or saving the store as a single line for the player.
 * StoreOpeningMessage picks the sentence by status and builds it from shared pieces, so the same
 * situation reads the same in each case.
 */
#include "app/store_messages.h"

namespace quorila {

namespace {

// Brings its own leading space: "disk full" becomes " (disk full)", and an empty reason adds
// nothing to the sentence.
std::string InParentheses(const std::string& reason) {
  return reason.empty() ? "" : " (" + reason + ")";
}

}  // namespace

std::string StoreOpeningMessage(const engine::StoreOpening& opening, const std::string& flag) {
  using engine::StoreStatus;
  const std::string& path = opening.path;
  const std::string why = InParentheses(opening.reason);
  const std::string lost = "; progress will not be saved this session";
  const std::string unread = "quorila: the saved progress at " + path + " could not be read";
  // With the flag "--store" and the path "a.db" this reads "--store a.db"; without a flag it is
  // the path alone.
  const std::string named = flag.empty() ? path : flag + " " + path;
  switch (opening.status) {
    // The empty string tells ConfigFromOptions that there is nothing to print.
    case StoreStatus::kOpened:
      return "";
    case StoreStatus::kNoPath:
      return "quorila: no store path was given" + lost;
    case StoreStatus::kNotAFile:
    case StoreStatus::kNotOurs:
      return "quorila: " + named + " is not a Quorila store" + why + "; it was left untouched";
    case StoreStatus::kCannotWrite:
      return "quorila: the saved progress at " + path + " could not be opened for writing" + why +
             lost;
    case StoreStatus::kCannotCreate:
      return "quorila: no store could be created at " + path + why + lost;
    case StoreStatus::kSetAside:
      return unread + "; it was kept as " + opening.aside + " and a new store was started";
    case StoreStatus::kRowsDropped: {
      // The count decides both noun and verb: 1 gives "1 row" and "was", 3 gives "3 rows" and
      // "were".
      const std::string rows =
          opening.dropped == 1 ? "1 row" : std::to_string(opening.dropped) + " rows";
      return "quorila: " + rows + " of the saved progress at " + path + " could not be read and " +
             (opening.dropped == 1 ? "was" : "were") +
             " taken out; the file as it was is kept as " + opening.aside;
    }
    case StoreStatus::kSetAsideNoNew:
      return unread + "; it was kept as " + opening.aside + ", and no new store could be created" +
             why + lost;
    case StoreStatus::kLogsLeft:
      return unread + "; it was kept as " + opening.aside +
             ", but its log files could not be moved" + why + lost;
    case StoreStatus::kCannotSetAside:
      return unread + " and could not be moved aside" + why + "; it was left untouched" + lost;
  }
  // Reached only by a status that no case above lists.
  return "";
}

std::string SaveFailedMessage(const std::string& path, const std::string& reason) {
  return "quorila: could not save progress to " + path + ": " + reason;
}

}  // namespace quorila
