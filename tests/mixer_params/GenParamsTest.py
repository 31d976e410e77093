#!/usr/bin/env python3
"""The table generator refuses data that breaks a count or a telling entry."""

import importlib.util
import os
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
module_spec = importlib.util.spec_from_file_location("gen_params", os.path.join(ROOT, "tools", "params", "gen_params.py"))
gen = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(gen)
original_lines = gen.data_lines


def with_change(name, old, new):
    """data_lines as it would read with one replacement in the named data file."""
    def lines(file):
        for no, line in original_lines(file):
            yield no, line.replace(old, new, 1) if file == name and old in line else line
    return lines


class GeneratorChecks(unittest.TestCase):
    def tearDown(self):
        gen.data_lines = original_lines

    def test_the_data_as_committed_passes(self):
        files = gen.generate()
        self.assertIn("src/framework/interfaces/RQParamID.h", files)

    def test_broken_data_is_refused(self):
        cases = [
            ("attributes.txt", "MIC1_MUTE_ONF, ", "", "does not follow on|ends at"),
            ("attributes.txt", "run 5-8 MIC2_P48V..MIC2_PAN", "run 5-8 MIC2_P48V..MIC2_LEVEL", "names"),
            ("attributes.txt", "MIC2_PAN [PAN]", "MIC2_PAN [FREQ]", "differs from the list"),
            ("attributes.txt", "items 160 channels 0", "items 159 channels 0", "share one item"),
            ("attributes.txt", "MIC1_HPF_FREQ [FREQ]", "MIC1_HPF_FREQ [NO_SUCH]", "stems and expressions"),
            ("attributes.txt", "MIC1_ECHO_DENSITY [none]", "MIC1_ECHO_DENSITY", "rows without expression"),
            ("tables.txt", "; set 11 -46.66", "", "entry 11"),
            ("tables.txt", "-19.5..-10 by 0.5", "-19.5..-10 by 0.25", "entries, 128 declared"),
            ("tables.txt", "1.4, 1.6, 1.8", "1.6, 1.4, 1.8", "do not rise"),
            ("tables.txt", "= -73, 1, 1 count 74", "= -73, 1, 2 count 74", "declared"),
            ("tables.txt", "199.9/127 @1", "199.9/127 @2", "entry 1 is"),
            ("expressions.txt", "float 8 | nearest", "float 9 | nearest", "the group wants"),
            ("meters.txt", "Fx2Send", "Fx1Send", "repeat"),
        ]
        for name, old, new, message in cases:
            with self.subTest(change=f"{name}: {old!r}"):
                gen.data_lines = with_change(name, old, new)
                with self.assertRaisesRegex(gen.DataError, message):
                    gen.generate()


if __name__ == "__main__":
    sys.exit(unittest.main())
