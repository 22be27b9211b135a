// DEZUVSearchDelegate.h - the completion of a search, a download or a
// session, called on the main thread while the request is the current one of
// its kind. The picture notice is optional: a delegate that does not
// override it hears nothing of pictures.
#pragma once

class DEZUVSearchDelegate {
 public:
  virtual ~DEZUVSearchDelegate() = default;
  // One search step (begin, next) or a download: 0 success, else a negative
  // code of the online logic (-17 nothing found, -21 offline, ...).
  virtual void onFinished(int result) = 0;
  // The picture of entry `index` is on disk; wholeFinished once every result
  // is in and every entry has its picture.
  virtual void onPicUpdate(int index, bool wholeFinished) {
    (void)index;
    (void)wholeFinished;
  }
};
