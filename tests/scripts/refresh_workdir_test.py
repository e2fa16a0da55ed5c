#!/usr/bin/env python3
"""scripts/refresh-workdir.py: a working directory follows the sample in
data/ without losing what was changed in it."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "refresh-workdir.py")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def read(path):
    with open(path) as f:
        return f.read()


class RefreshWorkdir(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.sample = os.path.join(self.tmp.name, "data")
        self.work = os.path.join(self.tmp.name, "run")

    def tearDown(self):
        self.tmp.cleanup()

    def refresh(self):
        done = subprocess.run([sys.executable, SCRIPT, self.sample, self.work], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout

    def test_files_follow_the_sample_unless_changed_in_the_working_directory(self):
        write(os.path.join(self.sample, "Map", "Map.dat"), "map 1\n")
        write(os.path.join(self.sample, "EntConf", "EntInfo.dat"), "models 1\n")
        self.refresh()
        self.assertEqual(read(os.path.join(self.work, "Map", "Map.dat")), "map 1\n", "a missing file is copied")

        write(os.path.join(self.work, "Map", "Map.dat"), "my map\n")
        write(os.path.join(self.sample, "Map", "Map.dat"), "map 2\n")
        write(os.path.join(self.sample, "EntConf", "EntInfo.dat"), "models 2\n")
        write(os.path.join(self.sample, "EntConf", "EntAlm.dat"), "alarms\n")
        said = self.refresh()
        self.assertEqual(read(os.path.join(self.work, "Map", "Map.dat")), "my map\n", "a changed file is kept")
        self.assertIn("Map/Map.dat", said)
        self.assertEqual(read(os.path.join(self.work, "EntConf", "EntInfo.dat")), "models 2\n",
                         "an unchanged file takes the new sample")
        self.assertEqual(read(os.path.join(self.work, "EntConf", "EntAlm.dat")), "alarms\n", "a new file arrives")

    def test_configuration_is_merged_key_by_key(self):
        ini = "Ovram.ini"
        write(os.path.join(self.sample, ini), "[SYSTEM]\nSERVERIP=127.0.0.1\nFRAMEREFRESHTIME=10\n[LINK]\nSERVERPORT=19460\n")
        self.refresh()
        self.assertEqual(read(os.path.join(self.work, ini)),
                         "[SYSTEM]\nSERVERIP=127.0.0.1\nFRAMEREFRESHTIME=10\n[LINK]\nSERVERPORT=19460\n")
        # The person (or the client at login) changes a value.
        write(os.path.join(self.work, ini), "[SYSTEM]\nSERVERIP=10.1.1.1\nFRAMEREFRESHTIME=10\n[LINK]\nSERVERPORT=19460\n")
        write(os.path.join(self.sample, ini),
              "[SYSTEM]\nSERVERIP=127.0.0.2\nFRAMEREFRESHTIME=20\nCOMPANY=Acme\n[LINK]\nSERVERPORT=19460\n[VIEW]\nAUTOSELIFLOCCHANGE=1\n")
        said = self.refresh()
        merged = read(os.path.join(self.work, ini))
        self.assertIn("SERVERIP=10.1.1.1", merged, "a changed value stays")
        self.assertIn("FRAMEREFRESHTIME=20", merged, "an unchanged value follows the sample")
        self.assertIn("COMPANY=Acme", merged, "a new key arrives")
        self.assertLess(merged.index("COMPANY=Acme"), merged.index("[LINK]"), "in its own section")
        self.assertIn("[VIEW]\nAUTOSELIFLOCCHANGE=1", merged, "a new section arrives")
        self.assertIn("SERVERIP", said)


if __name__ == "__main__":
    unittest.main()
