#!/usr/bin/env python3
"""scripts/check-layering.sh against the tree's own layer list: an include the
list does not allow fails the check and is named, an allowed one passes. Each
case builds a small tree in a temporary folder with cmake/layers.txt copied
from the source tree, so the cases follow the list as it stands."""
import os
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCRIPT = os.path.join(ROOT, "scripts", "check-layering.sh")


class CheckLayering(unittest.TestCase):
    def check(self, files):
        with tempfile.TemporaryDirectory() as tmp:
            os.makedirs(os.path.join(tmp, "cmake"))
            shutil.copy(os.path.join(ROOT, "cmake", "layers.txt"), os.path.join(tmp, "cmake", "layers.txt"))
            for path, text in files.items():
                full = os.path.join(tmp, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w") as f:
                    f.write(text)
            done = subprocess.run(["bash", SCRIPT, tmp], capture_output=True, text=True)
            return done.returncode, done.stdout + done.stderr

    def test_includes_against_the_layer_list(self):
        # (file, what it includes, passes)
        cases = [
            # The engine sees no window code: the skins draw through gfx.
            ("core/Skin.cpp", "platform/DeviceContext.h", False),
            ("core/Ini.cpp", "platform/Window.h", False),
            ("core/wire/Record.h", "platform/Geometry.h", False),
            ("core/Skin.cpp", "gfx/Canvas.h", True),
            # The window layer implements gfx and uses nothing above it.
            ("platform/DeviceContext.cpp", "gfx/Canvas.h", True),
            ("platform/Window.cpp", "core/DataStore.h", False),
            ("gfx/Canvas.h", "platform/DeviceContext.h", False),
            # Drivers and the server simulator stay below the windows.
            ("comm/Driver.cpp", "platform/Dialog.h", False),
            ("tools/server_sim/Sim.cpp", "platform/DeviceContext.h", False),
            ("tools/server_sim/Sim.cpp", "core/Profile.h", True),
            # The windows above may use both.
            ("app/View.cpp", "platform/DeviceContext.h", True),
            ("app/View.cpp", "core/SkinRender.h", True),
        ]
        for path, target, passes in cases:
            with self.subTest(file=path, includes=target):
                files = {path: '#include "%s"\n' % target, target: "\n"}
                code, out = self.check(files)
                if passes:
                    self.assertEqual(code, 0, out)
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn('%s:1: ' % path, out)
                    self.assertIn('may not include "%s"' % target, out)


if __name__ == "__main__":
    unittest.main()
