// A file that the tool writes whole or not at all.
//
// A regular file (new or old) is written to a temporary file in the same folder
// (".trivekta-XXXXXX", created exclusively, so no planted link is followed; short, so that a NAME
// of the longest length the file system allows works too) and renamed over NAME only once every
// byte is written and synced: a write error, a full disk, a file-size limit or an interruption
// (SIGINT, SIGTERM, SIGHUP, whose handlers remove the temporary file while it exists) leaves the
// old file as it was and no half file behind. The new file keeps the old one's permissions, or
// those of the umask for a new one. One OutputFile at a time may be open.
//
// A device, pipe or socket (/dev/full, /dev/stdout, a named pipe) is written in place, since it
// cannot be renamed over; its write errors are reported all the same.
//
// NAME itself is never followed when it is a symbolic link to a regular file or to nothing:
// that is refused with a reason (a link planted at a predictable name must not redirect the
// output onto another file). A link to a device or pipe is written through, and so are the
// system's links under /dev and /proc to the process's own descriptors (/dev/stdout), at the end
// of a file the shell opened for them.
//
// Every error message names the file with PrintableText and says why, in the system's words:
//   "cannot write '/dev/full': No space left on device"
#pragma once

#include <string>
#include <string_view>

namespace cli {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Closes an open file and removes the temporary file of a write that was not committed.
  ~OutputFile();

  // Opens `path` for writing as above; false with `error` set when it cannot.
  bool Open(const std::string& path, std::string& error);

  // The open file's descriptor, for a writer of its own (the PDF writer); -1 before Open.
  int Descriptor() const { return fd_; }

  // Writes all of `data`; false with `error` set on a write error.
  bool Write(std::string_view data, std::string& error);

  // Syncs, closes and renames the temporary file into place; false with `error` set when any of
  // it fails (the old file is then left as it was).
  bool Commit(std::string& error);

  // The error text for this file: "cannot write 'NAME': " and the reason.
  std::string Failure(std::string_view reason) const;

 private:
  std::string path_;
  std::string temporary_;  // "" when writing in place
  int fd_ = -1;
};

}  // namespace cli
