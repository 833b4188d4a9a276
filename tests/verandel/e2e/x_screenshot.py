#!/usr/bin/env python3
"""Saves the X screen of $DISPLAY, or a rectangle of it, as a PNG: x_screenshot.py OUT.png [X Y WIDTH HEIGHT]."""
from x_program import main

if __name__ == "__main__":
    main()
