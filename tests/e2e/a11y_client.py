"""What the end-to-end clients of the accessibility bus share: checks that are
counted and told as they fail, and whether the game under test still runs."""

import os
import sys


class Checks:
    def __init__(self, game_pid):
        self.game_pid = game_pid
        self.failures = []

    def check(self, holds, what):
        if not holds:
            self.failures.append(what)
            print("FAIL: " + what, file=sys.stderr)
        return holds

    def game_alive(self):
        try:
            os.kill(self.game_pid, 0)
            return True
        except OSError:
            return False

    def finish(self, client):
        """Ends the client with the count of failed checks, if any failed."""
        if self.failures:
            sys.exit("%s: %d checks failed" % (client, len(self.failures)))
