#pragma once
// Other users for the tests of what they can do to the player's files: as
// root, a test acts as them in processes of its own.
#include <functional>
#include <optional>

#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

// A user other than the player.
struct TOtherUser {
    uid_t Uid;
    gid_t Gid;
};

// The account of the given name, when the test runs as root and can act as it.
inline std::optional<TOtherUser> UserWhenRoot(const char* Name)
{
    const passwd* Account = getpwnam(Name);
    if (geteuid() != 0 || !Account)
        return std::nullopt;
    return TOtherUser{Account->pw_uid, Account->pw_gid};
}

inline std::optional<TOtherUser> NobodyWhenRoot() { return UserWhenRoot("nobody"); }

// Runs Act as the other user in a process of its own, which then holds on
// until Release is closed. Returns the process; Act's answer byte comes
// through Answer.
inline pid_t RunAs(const TOtherUser& User, const std::function<char()>& Act, int& Answer, int& Release)
{
    int ToParent[2], FromParent[2];
    if (pipe(ToParent) != 0 || pipe(FromParent) != 0)
        return -1;
    const pid_t Child = fork();
    if (Child == 0) {
        close(ToParent[0]);
        close(FromParent[1]);
        if (setgid(User.Gid) != 0 || setuid(User.Uid) != 0)
            _exit(1);
        const char Said = Act();
        [[maybe_unused]] const ssize_t Sent = write(ToParent[1], &Said, 1);
        char Ignored;
        [[maybe_unused]] const ssize_t Got = read(FromParent[0], &Ignored, 1);
        _exit(0);
    }
    close(ToParent[1]);
    close(FromParent[0]);
    Answer = ToParent[0];
    Release = FromParent[1];
    return Child;
}
