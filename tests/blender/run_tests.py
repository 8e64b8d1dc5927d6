"""Runs test modules of this folder inside Blender:

    blender -b --factory-startup --python-exit-code 1 --python run_tests.py -- ADDON_PARENT MODULE...

ADDON_PARENT is the folder that holds the assembled io_mesh_sbm add-on (with
the quorvel module inside it). Exits with status 1 when a test fails."""

import os
import sys
import unittest

sys.dont_write_bytecode = True
args = sys.argv[sys.argv.index("--") + 1:]
sys.path.insert(0, os.path.abspath(args[0]))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import io_mesh_sbm  # noqa: E402

io_mesh_sbm.register()
suite = unittest.defaultTestLoader.loadTestsFromNames(args[1:])
result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
sys.stdout.flush()
os._exit(0 if result.wasSuccessful() and result.testsRun > 0 else 1)
