"""ctest's set-up and clean-up of the throwaway Wine prefix that the Wine tests share."""

import sys

from wine import prepare_prefix, remove_prefix

if __name__ == "__main__":
    {"prepare": prepare_prefix, "remove": remove_prefix}[sys.argv[1]]()
