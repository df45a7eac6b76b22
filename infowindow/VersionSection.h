#pragma once
// Where and how an executable of this project carries its version strings.
//
// On Linux the build places them in an ELF section of the program's own,
// named below. Its contents are a run of entries, each "Key=Value" followed
// by one zero byte: the key is ASCII without '=', the value UTF-8 and free to
// span lines; the first '=' of an entry ends its key. Bytes after the last
// zero, and entries without '=', are ignored. A Windows build would carry the
// same strings in a VERSIONINFO resource.
//
// A macro, because the compiler's section attribute takes only a literal.
#define BRAMBOOLY_VERSION_SECTION ".brambooly.version"
